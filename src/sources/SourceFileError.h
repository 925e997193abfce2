// The error a source file reader raises when a file cannot be read: a file
// that is not what its name says, a damaged or truncated file, a worksheet
// that does not exist, or content past the limits the reader accepts. Its
// message is the Dutch text the user reads; the front ends show it as it is.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace brugwerk {

class SourceFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Something a reader noticed that did not keep it from reading: the source
// row (grid row) it concerns and the Dutch text the user reads.
struct TSourceWarning {
    int Row = 0;
    std::string Text;
};

// The messages, one place for all readers. `file` is the file name as the
// caller gave it.
namespace SourceMessages {

std::string CannotOpen(const std::string& file);
std::string NotAWorkbook(const std::string& file);
std::string Damaged(const std::string& file);
std::string PartTooLarge(const std::string& file, const std::string& part);
std::string DtdRefused(const std::string& file);
std::string SharedStringMissing(const std::string& file, long long index);
std::string CellOutOfRange(const std::string& file, const std::string& cell);
std::string TooLarge(const std::string& file, long long rows, long long columns);
std::string TooMuchText(const std::string& file, std::uint64_t maxBytes);
std::string TooManySharedStrings(const std::string& file, std::uint64_t maxStrings);
std::string UnclosedQuote(const std::string& file, long long row);
std::string TextAfterQuote(const std::string& file, long long row);
std::string NoSuchWorksheet(const std::string& file, long long number);
std::string FileTooLarge(const std::string& file);
std::string PasswordProtected(const std::string& file);
std::string CannotReadText(const std::string& file);
// A warning (TSourceWarning) about the first row of a text file with bytes
// that are not UTF-8.
std::string NotUtf8(const std::string& file);

}  // namespace SourceMessages

}  // namespace brugwerk
