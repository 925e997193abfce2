/*
 * Parses ini text into a list of lines, each keeping its original bytes beside a parsed kind, name
 * and value. Text can therefore rebuild the input exactly, and SetValue only replaces or inserts
 * single lines. Lookups walk the lines in order and track whether the current section header
 * matches by SameName. TIniFile keeps nothing but the path and mode: each read loads and parses
 * the whole file, and each write loads it, changes one line and hands the full text to
 * ReplaceFile.
 */
#include "sources/settings/IniFile.h"

#include <charconv>
#include <stdexcept>

#include "base/AtomicFile.h"

namespace brugwerk {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Lowers ASCII only, so every byte of a multi-byte UTF-8 character compares exactly in SameName.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlankLine(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return Trim(text).empty();
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Quotes are added where reading back would otherwise change the value, because ParseLine trims
// blanks and strips one pair of enclosing quotes. A value with blanks at its ends is wrapped in
// quotes, and a value already enclosed in quotes gets a second pair. A lone '"' needs none,
// because unquoting needs at least two characters.
bool NeedsQuotes(std::string_view value) {
    return Trim(value).size() != value.size() ||
           (value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

// Checks both section and key names; `forbidden` holds the characters that would end the name
// early when the line is parsed again.
void CheckName(std::string_view name, std::string_view forbidden) {
    if (name.empty() || Trim(name).size() != name.size() || HasLineBreak(name) ||
        name.find_first_of(forbidden) != std::string_view::npos) {
        throw std::invalid_argument("Ongeldige naam in het instellingenbestand: \"" + std::string(name) + "\".");
    }
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Removes one final '\n' and records it so that Text adds it back; each '\n'-separated piece then
// becomes a Line with its '\r' still attached. Empty text gives no lines and "\n" gives one empty
// line, so both come back unchanged.
TIniDocument::TIniDocument(std::string_view text) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        bom_ = ByteOrderMark;
        text.remove_prefix(ByteOrderMark.size());
    }
    finalLineEnd_ = !text.empty() && text.back() == '\n';
    if (finalLineEnd_) text.remove_suffix(1);
    if (text.empty() && !finalLineEnd_) return;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        lines_.push_back(ParseLine(std::string(line)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The style for added lines comes from the first line alone: if it ends in '\r', new lines get
    // "\r\n".
    crlf_ = !lines_.empty() && !lines_.front().text.empty() && lines_.front().text.back() == '\r';
}

TIniDocument::Line TIniDocument::ParseLine(std::string text) {
    Line line;
    line.text = std::move(text);
    std::string_view content = line.text;
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    content = Trim(content);
    if (content.empty() || content.front() == ';' || content.front() == '#') return line;
    if (content.front() == '[') {
        std::size_t close = content.find(']');
        line.kind = Kind::Section;
        line.name = Trim(content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return line;
    }
    // The key ends at the first '=', so a value may itself contain '='; a line without '=' or with
    // an empty key stays Other.
    std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return line;
    std::string_view key = Trim(content.substr(0, equals));
    if (key.empty()) return line;
    std::string_view value = Trim(content.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    line.kind = Kind::Key;
    line.name = key;
    line.value = value;
    return line;
}

std::string TIniDocument::Text() const {
    std::string text = bom_;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines_[i].text;
    }
    if (finalLineEnd_) text += '\n';
    return text;
}

// inSection is recomputed at every header, so a later section of the same name is searched too,
// and keys before the first header never match.
std::optional<std::string> TIniDocument::Value(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section) {
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Kind::Key && SameName(line.name, key)) {
            return line.value;
        }
    }
    return std::nullopt;
}

std::string TIniDocument::LineEnd() const { return crlf_ ? "\r" : ""; }

void TIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    CheckName(section, "]");
    CheckName(key, "=");
    // A key starting with ';', '#' or '[' would read back as a comment or a section header, so
    // CheckName is called with those characters to throw for it.
    if (key.front() == ';' || key.front() == '#' || key.front() == '[') CheckName(key, ";#[");
    if (HasLineBreak(value)) {
        throw std::invalid_argument("Een waarde in het instellingenbestand mag geen regeleinde bevatten (" +
                                    std::string(key) + ").");
    }
    std::string stored = NeedsQuotes(value) ? "\"" + std::string(value) + "\"" : std::string(value);

    bool inSection = false;
    bool inFirstSection = false;
    std::optional<std::size_t> firstSection;
    std::size_t insertAt = 0;   // after the last non-blank line of the first matching section
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            inSection = SameName(line.name, section);
            if (inSection && !firstSection) {
                firstSection = i;
                insertAt = i + 1;
            }
            inFirstSection = inSection && firstSection == i;
            continue;
        }
        if (!inSection) continue;
        // Rewrites the same line that Value would return, so a read after the write sees the new
        // value. The line is rebuilt as name=value, which drops its old blanks around '='.
        if (line.kind == Kind::Key && SameName(line.name, key)) {
            // The key keeps the spelling the file gave it.
            line = ParseLine(line.name + "=" + stored + LineEnd());
            return;
        }
        // Blank lines do not move insertAt, so a new key lands after the section's last key or
        // comment and before the blank lines that part it from the next section.
        if (inFirstSection && !IsBlankLine(line.text)) insertAt = i + 1;
    }
    if (firstSection) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                      ParseLine(std::string(key) + "=" + stored + LineEnd()));
        return;
    }
    // A new section at the end, set off from what comes before by a blank line.
    if (!lines_.empty() && !IsBlankLine(lines_.back().text)) {
        lines_.push_back(ParseLine(LineEnd()));
    }
    // Example: on an empty document, SetValue("A", "k", "v") adds no blank line and the text
    // becomes "[A]\nk=v\n".
    lines_.push_back(ParseLine("[" + std::string(section) + "]" + LineEnd()));
    lines_.push_back(ParseLine(std::string(key) + "=" + stored + LineEnd()));
    finalLineEnd_ = true;
}

TIniFile::TIniFile(std::filesystem::path file, mode_t permissions)
    : file_(std::move(file)), permissions_(permissions) {}

// When ReadWholeFile gives no text, the document is empty: keys read as missing and a write starts
// from nothing.
TIniDocument TIniFile::Load() const {
    std::optional<std::string> text = base::ReadWholeFile(file_);
    return text ? TIniDocument(*text) : TIniDocument();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key) const {
    return Load().Value(section, key).value_or(std::string());
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t otherwise) const {
    std::string text = ReadString(section, key);
    std::string_view digits = Trim(text);
    // std::from_chars accepts no '+', so one is dropped, except before '-', where "+-5" must still
    // fail. Example: " +42 " is trimmed to "+42" and parses as 42.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Empty text, a number outside 32 bits ("2147483648") and trailing characters ("12abc") all
    // give `otherwise`.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return otherwise;
    return value;
}

// SetValue throws before ReplaceFile runs, so a refused name or value leaves the file untouched.
void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    TIniDocument document = Load();
    document.SetValue(section, key, value);
    base::ReplaceFile(file_, document.Text(), permissions_);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

}  // namespace brugwerk
