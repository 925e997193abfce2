/*
 * Converts an import definition container to and from its line-based text form.
 * FormatDefinitionText writes a title, the three header lines and one "koppeling" line per row,
 * quoting every text through AppendQuoted. ParseDefinitionText splits the text into lines and
 * hands each to a LineReader. The reader consumes words, integers and quoted texts from the left
 * and throws DefinitionTextError with the line number on the first problem. AppendQuoted and
 * LineReader::Text are inverses: every escape the first writes, the second reads back to the same
 * bytes. Each parsed text must also survive a Windows-1252 round trip and fit ShortTextLength
 * before it is accepted.
 */
#include "sources/definition/DefinitionText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "engine/TextEncoding.h"
#include "sources/definition/ImportDefinition.h"

namespace brugwerk {

namespace {

// Written as the first line of every formatted text; the parser skips it like any other line whose
// first word begins with '#'.
constexpr std::string_view Title = "# Importdefinitie voor Brugwerk (brugwerk-definitie maak TEKST BESTAND.imp)\n";
// Upper-case digits for writing \xHH; HexCharacter upper-cases its input before looking it up
// here, so "\xe9" and "\xE9" read the same.
constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Appends text in double quotes, escaped so that LineReader::Text gives back the same bytes. Bytes
// of 0x80 and above pass through unchanged except C1 pairs, so UTF-8 letters such as é stay
// readable.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        unsigned code = byte;
        // C1 controls (U+0080-U+009F, UTF-8 C2 80-C2 9F) are as invisible as C0.
        bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        // For a C1 pair the escape carries the second byte: U+0085 (C2 85) is written as "\x85",
        // and HexCharacter turns 0x85 back into C2 85. The ++i consumes that second byte.
        if (c1) code = static_cast<unsigned char>(text[++i]);
        // A C1 code lies in 0x80-0x9F and matches none of these cases, so it always reaches the \x
        // branch.
        switch (code) {
            case '\\': out += "\\\\"; continue;
            case '"': out += "\\\""; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        // Example: a tab has its own escape above, but 0x01 becomes "\x01" and 0x7F becomes
        // "\x7F".
        if (code < 0x20 || code == 0x7F || c1) {
            out += "\\x";
            out += HexDigits[code >> 4];
            out += HexDigits[code & 0xF];
        } else {
            // Only plain bytes get here, since C1 pairs were sent to the \x branch, so text[i]
            // equals code.
            out += text[i];
        }
    }
    out += '"';
}

// Decimal text for the limits quoted in error messages.
std::string Number(long long value) { return std::to_string(value); }

// Reads one line of definition text, left to right.
class LineReader {
public:
    // The line is held as a view, so it must outlive the reader; number is the 1-based line number
    // used in every error.
    LineReader(std::string_view line, std::size_t number) : rest_(line), number_(number) {}

    // Every parse error goes through here, so each one carries this line's number.
    [[noreturn]] void Fail(const std::string& reason) const { throw DefinitionTextError(number_, reason); }

    // Only space and tab count as blanks; ParseDefinitionText has already removed a trailing
    // carriage return.
    void SkipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
    }
    // Skips blanks, so trailing blanks after the last value never make a line fail.
    bool AtEnd() {
        SkipBlanks();
        return rest_.empty();
    }

    // Letters, digits and '-' up to a blank, '=' or the end.
    std::string_view Word() {
        SkipBlanks();
        std::size_t length = 0;
        // Any other character, '#' and '"' included, belongs to the word; the word is empty when
        // the next character is '=' or the line is used up.
        while (length < rest_.size() && rest_[length] != ' ' && rest_[length] != '\t' && rest_[length] != '=') {
            ++length;
        }
        std::string_view word = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return word;
    }

    // No blanks are skipped first, so the '=' must follow a field name directly: "kolom =" fails,
    // while blanks after the '=' are allowed because Text and Integer skip them.
    void Expect(char c, const std::string& what) {
        if (rest_.empty() || rest_.front() != c) Fail("na " + what + " hoort \"" + std::string(1, c) + "\"");
        rest_.remove_prefix(1);
    }

    // Takes everything up to the next blank as one token, so "1x" or "1,5" is rejected whole
    // instead of being read as 1.
    long long Integer(const std::string& what, long long minimum, long long maximum) {
        SkipBlanks();
        std::size_t length = 0;
        while (length < rest_.size() && rest_[length] != ' ' && rest_[length] != '\t') ++length;
        std::string_view digits = rest_.substr(0, length);
        long long value = 0;
        // from_chars accepts a leading '-' but not '+'; a value outside long long gives an error
        // code rather than a wrapped number.
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Example with minimum 0 and maximum 1: "verplicht=2" reads 2 and fails the range test;
        // "verplicht=" leaves digits empty and fails as well.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < minimum ||
            value > maximum) {
            Fail(what + " moet een geheel getal van " + Number(minimum) + " tot en met " + Number(maximum) +
                 " zijn, niet \"" + std::string(digits) + "\"");
        }
        rest_.remove_prefix(length);
        return value;
    }

    // A quoted text, checked to fit a definition file.
    std::string Text(const std::string& what) {
        SkipBlanks();
        // The quote must be the next non-blank character; an unquoted value such as kolom=A is
        // refused here.
        if (rest_.empty() || rest_.front() != '"') Fail(what + " moet een tekst tussen aanhalingstekens zijn");
        rest_.remove_prefix(1);
        std::string text;
        for (;;) {
            // A text cannot span lines; a newline inside it must be written as \n.
            if (rest_.empty()) Fail("de tekst van " + what + " wordt niet afgesloten met \"");
            char c = rest_.front();
            rest_.remove_prefix(1);
            if (c == '"') break;
            if (c != '\\') {
                text += c;
                continue;
            }
            // A backslash as the last character of the line also leaves the text unterminated.
            if (rest_.empty()) Fail("de tekst van " + what + " wordt niet afgesloten met \"");
            char escape = rest_.front();
            rest_.remove_prefix(1);
            switch (escape) {
                case '\\': text += '\\'; break;
                case '"': text += '"'; break;
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 't': text += '\t'; break;
                // \xHH yields one or two bytes, so it is appended as a string.
                case 'x': text += HexCharacter(what); break;
                default: Fail("onbekende code \"\\" + std::string(1, escape) + "\" in " + what);
            }
        }
        // Checked after unescaping, so the limit applies to the characters stored, not to the
        // length of the escaped form.
        CheckStorable(text, what);
        return text;
    }

private:
    // Reads exactly two hex digits of either case and returns U+00HH as UTF-8. Example: "\xE9"
    // gives 0xE9, encoded as C3 A9 (é); "\x41" gives the single byte 'A'.
    std::string HexCharacter(const std::string& what) {
        int code = 0;
        for (int i = 0; i < 2; ++i) {
            std::size_t digit = rest_.empty() ? std::string_view::npos
                                              : HexDigits.find(static_cast<char>(std::toupper(
                                                    static_cast<unsigned char>(rest_.front()))));
            // A single digit, or any non-hex character after \x, fails here.
            if (digit == std::string_view::npos) Fail("na \"\\x\" horen twee hexadecimale cijfers in " + what);
            code = code * 16 + static_cast<int>(digit);
            rest_.remove_prefix(1);
        }
        if (code < 0x80) return std::string(1, static_cast<char>(code));
        std::string utf8;
        // Codes 0x80-0xFF need two UTF-8 bytes; code >> 6 is 2 or 3, so the lead byte is C2 or C3.
        utf8 += static_cast<char>(0xC0 | (code >> 6));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
        return utf8;
    }

    // Rejects what the binary form could not hold: invalid UTF-8, a character that does not come
    // back unchanged from Windows-1252, and more than ShortTextLength stored bytes, which with one
    // byte per character is a character count.
    void CheckStorable(const std::string& text, const std::string& what) const {
        if (!IsValidUtf8(text)) Fail(what + " is geen geldige UTF-8-tekst");
        std::string stored = Utf8ToWindows1252(text);
        if (Windows1252ToUtf8(stored) != text) {
            Fail(what + " bevat een teken dat een importdefinitie niet kan bewaren (alleen Windows-1252)");
        }
        if (stored.size() > ShortTextLength) {
            Fail(what + " is langer dan " + Number(ShortTextLength) + " tekens (" + Number(stored.size()) + ")");
        }
    }

    // The unread part of the line; each reader method removes what it consumes from the front.
    std::string_view rest_;
    std::size_t number_;
};

// The fields of a "koppeling" line, in the order they are written.
enum RowField { Saldoveld, Kolom, Verplicht, Vrijveld, Vrijveldtabel, Standaardwaarde, RowFieldCount };
// Indexed by RowField, so this list must keep the enum's order.
constexpr std::array<std::string_view, RowFieldCount> RowFieldNames{
    "saldoveld", "kolom", "verplicht", "vrijveld", "vrijveldtabel", "standaardwaarde"};

// Fields may appear in any order, each at most once; fields not named keep the default values of
// TImportDefinitieRegel.
TImportDefinitieRegel ParseRow(LineReader& line) {
    TImportDefinitieRegel regel;
    std::array<bool, RowFieldCount> seen{};
    while (!line.AtEnd()) {
        std::string_view name = line.Word();
        // A name matching none of the six leaves field at RowFieldCount.
        std::size_t field = 0;
        while (field < RowFieldCount && RowFieldNames[field] != name) ++field;
        if (field == RowFieldCount) {
            line.Fail("onbekend veld \"" + std::string(name) +
                      "\"; verwacht saldoveld, kolom, verplicht, vrijveld, vrijveldtabel of standaardwaarde");
        }
        // A repeated field is refused instead of letting the later value win.
        if (seen[field]) line.Fail("het veld " + std::string(name) + " staat twee keer in de koppeling");
        seen[field] = true;
        line.Expect('=', std::string(name));
        std::string what(name);
        switch (static_cast<RowField>(field)) {
            case Saldoveld: regel.SALDOVELD = line.Text(what); break;
            case Kolom: regel.KOLOM = line.Text(what); break;
            // Flags accept only 0 or 1, so the narrowing cast loses nothing.
            case Verplicht: regel.VERPLICHT = static_cast<std::uint8_t>(line.Integer(what, 0, 1)); break;
            case Vrijveld: regel.VRIJVELD = static_cast<std::uint8_t>(line.Integer(what, 0, 1)); break;
            case Vrijveldtabel: regel.VRIJVELDTABEL = line.Text(what); break;
            case Standaardwaarde: regel.STANDAARDWAARDE = line.Text(what); break;
            // Never reached, as field is below RowFieldCount here; listed so the switch names
            // every enumerator.
            case RowFieldCount: break;
        }
    }
    return regel;
}

}  // namespace

DefinitionTextError::DefinitionTextError(std::size_t line, const std::string& reason)
    : std::runtime_error(line == 0 ? reason + "." : "regel " + std::to_string(line) + ": " + reason + "."),
      line_(line),
      reason_(reason) {}

std::string FormatDefinitionText(const TImportDefinitieContainer& definition) {
    std::string text(Title);
    // Any marker other than version 3 adds a note; one that is neither 3 nor 2, including the 0
    // that Decode stores for version-1 files, is called version 1.
    if (definition.Marker != DefinitionMarkerVersion3) {
        int version = definition.Marker == DefinitionMarkerVersion2 ? 2 : 1;
        text += "# Gelezen uit een importdefinitie van versie " + std::to_string(version) +
                "; maak schrijft versie 3.\n";
    }
    text += "mode ";
    AppendQuoted(text, definition.ModeName);
    // Action and flags are uint8_t; std::to_string promotes them to int, so they appear as decimal
    // numbers, not as characters.
    text += "\nactie " + std::to_string(definition.Action) + "\n";
    text += "eerste-rij " + std::to_string(definition.FirstRow) + "\n";
    // Every field is written, empty or not, always in RowFieldNames order, which gives one text
    // per definition.
    for (const TImportDefinitieRegel& regel : definition.Rows) {
        text += "koppeling saldoveld=";
        AppendQuoted(text, regel.SALDOVELD);
        text += " kolom=";
        AppendQuoted(text, regel.KOLOM);
        text += " verplicht=" + std::to_string(regel.VERPLICHT);
        text += " vrijveld=" + std::to_string(regel.VRIJVELD);
        text += " vrijveldtabel=";
        AppendQuoted(text, regel.VRIJVELDTABEL);
        text += " standaardwaarde=";
        AppendQuoted(text, regel.STANDAARDWAARDE);
        text += '\n';
    }
    return text;
}

TImportDefinitieContainer ParseDefinitionText(std::string_view text) {
    TImportDefinitieContainer definition;
    // Text always reads as version 3, whatever note a formatted text carried.
    definition.Marker = DefinitionMarkerVersion3;
    // Line on which "mode", "actie" and "eerste-rij" were found; 0 not yet.
    std::size_t modeLine = 0, actionLine = 0, firstRowLine = 0;
    // Records the line of the first "mode", "actie" or "eerste-rij" and fails on a second one,
    // naming the earlier line.
    auto once = [](LineReader& line, std::size_t& where, std::size_t number, std::string_view word) {
        if (where != 0) line.Fail("\"" + std::string(word) + "\" staat al op regel " + std::to_string(where));
        where = number;
    };

    std::size_t number = 0;
    // Lines are split on '\n'; a last line without a newline is still read, and a trailing newline
    // adds no empty line.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Strips the '\r' of a CRLF line end, so such text reads the same as text with bare '\n'.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);

        LineReader line(content, number);
        if (line.AtEnd()) continue;
        std::string_view word = line.Word();
        // An empty first word means the line starts with '=' after optional blanks.
        if (word.empty()) line.Fail("onverwacht \"=\" aan het begin");
        // Only the first word is tested, so a '#' after a value is no comment and fails below as
        // unexpected text.
        if (word.front() == '#') continue;
        if (word == "mode") {
            once(line, modeLine, number, word);
            definition.ModeName = line.Text("de mode");
        } else if (word == "actie") {
            once(line, actionLine, number, word);
            // Example: "actie 256" fails the range, "actie 4" stores 4.
            definition.Action = static_cast<std::uint8_t>(line.Integer("de actie", 0, 255));
        } else if (word == "eerste-rij") {
            once(line, firstRowLine, number, word);
            // Zero and negative rows are refused here, matching CheckFirstRow, which
            // WriteImportDefinition applies.
            definition.FirstRow = static_cast<std::int32_t>(line.Integer("de eerste rij", 1, INT32_MAX));
        } else if (word == "koppeling") {
            definition.Rows.push_back(ParseRow(line));
        } else {
            line.Fail("onbekend woord \"" + std::string(word) + "\"; verwacht mode, actie, eerste-rij of koppeling");
        }
        // Each statement fills its whole line; anything after it, such as a second quoted text, is
        // refused.
        if (!line.AtEnd()) line.Fail("onverwachte tekst na " + std::string(word));
    }
    if (modeLine == 0) throw DefinitionTextError(0, "De tekst mist de regel \"mode\"");
    if (actionLine == 0) throw DefinitionTextError(0, "De tekst mist de regel \"actie\"");
    if (firstRowLine == 0) throw DefinitionTextError(0, "De tekst mist de regel \"eerste-rij\"");
    return definition;
}

}  // namespace brugwerk
