// The shared-string table of an .xlsx workbook (xl/sharedStrings.xml), and
// the decoding of the text escapes that workbooks use in strings.
#pragma once

#include "sources/ReadLimits.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

class ZipArchive;

// The strings in table order, their texts one after another in one block:
// a string costs 8 bytes besides its text, however many there are.
class TXlsxSharedStrings {
public:
    std::size_t Size() const { return spans_.size(); }
    // The string with this index; the index must be below Size().
    std::string_view At(std::size_t index) const {
        return std::string_view(text_).substr(spans_[index].Offset, spans_[index].Length);
    }
    std::size_t TextSize() const { return text_.size(); }

    // Appends a string (callers check the limits).
    void Append(std::string_view text);
    void Clear();

private:
    struct Span {
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0;
    };
    std::string text_;
    std::vector<Span> spans_;
};

// A rich-text string is the concatenation of its runs; phonetic runs (rPh)
// are left out, as Excel does not show them. Empty when `part` is empty or
// missing. Throws SourceFileError TooManySharedStrings or TooMuchText past
// the limits, and what ParseXml throws.
TXlsxSharedStrings ReadXlsxSharedStrings(const ZipArchive& archive, const std::string& part,
                                         const TReadLimits& limits);

// Replaces the escapes "_xHHHH_" with the character they stand for (Excel
// writes control characters such as a carriage return that way).
void DecodeXlsxEscapes(std::string& text);

}  // namespace brugwerk
