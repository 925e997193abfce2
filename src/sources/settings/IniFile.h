// Ini files: "[Section]" lines and "Key=Value" lines. Section and key names
// match without regard to the case of A-Z. Lines starting with ';' or '#'
// are comments. Blanks around names and values do not count; a value that
// is enclosed in double quotes reads without them, which is how a value with
// blanks at its ends is stored.
//
// TIniDocument is the text in memory: changing one value rewrites that one
// line (or adds one) and leaves every other line, comment, line end and byte
// order mark as it was. TIniFile is a document on disk that every call reads
// afresh and every write replaces at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace brugwerk {

class TIniDocument {
public:
    TIniDocument() = default;
    // Any text is accepted; lines that are neither a section, a key nor a
    // comment are kept and otherwise ignored.
    explicit TIniDocument(std::string_view text);

    // The text: unchanged lines exactly as they were parsed.
    std::string Text() const;

    // The value of `key` in the first section named `section` that holds the
    // key; nothing when there is none.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Sets a value: rewrites the key's line where Value finds it, else adds the
    // line at the end of the first section of that name, else adds the
    // section at the end. Throws std::invalid_argument (Dutch) for a value or
    // name holding a line break, and for a name that is empty, has blanks at
    // its ends, or holds '=' (key) or ']' (section).
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;        // as in the file, without '\n' (a '\r' stays)
        Kind kind = Kind::Other;
        std::string name;        // section or key name, trimmed
        std::string value;       // a key's value, trimmed and unquoted
    };

    static Line ParseLine(std::string text);
    // What a new line carries before its '\n': "\r" in a file of "\r\n" lines.
    std::string LineEnd() const;

    // Lines before the first section belong to no section.
    std::vector<Line> lines_;
    std::string bom_;            // a UTF-8 byte order mark the text started with
    bool finalLineEnd_ = false;  // the text ended with a line end
    bool crlf_ = false;          // new lines end in "\r\n"
};

// Case-insensitive equality of A-Z, byte by byte otherwise.
bool SameName(std::string_view a, std::string_view b);

class TIniFile {
public:
    // `permissions` is the mode the file gets whenever it is written.
    explicit TIniFile(std::filesystem::path file, mode_t permissions = 0600);

    const std::filesystem::path& FileName() const { return file_; }

    // Reads the file now; a missing file or key reads as empty text. Throws
    // std::runtime_error (Dutch) when the file exists but cannot be read.
    std::string ReadString(std::string_view section, std::string_view key) const;
    // A whole decimal number (optional sign, blanks around allowed) that fits
    // in 32 bits; anything else, and a missing key, read as `otherwise`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t otherwise = 0) const;

    // Reads the file, changes the one value and replaces the file as a whole
    // before returning (see ReplaceFile); a missing file is created. Throws
    // std::runtime_error (Dutch) when the file cannot be read or written, and
    // std::invalid_argument as TIniDocument::SetValue.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    TIniDocument Load() const;

    std::filesystem::path file_;
    mode_t permissions_;
};

}  // namespace brugwerk
