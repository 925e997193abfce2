/*
 * Builds the shared-string table by streaming the shared-strings part through
 * SharedStringsHandler. ReadXlsxSharedStrings opens the part, caps the text limit at 32 bits and
 * hands the handler to ParseXml. The handler gathers the text of each si's t elements (skipping
 * those under rPh) in current_, decodes its _xHHHH_ escapes and appends it to the table. Limits
 * are checked before each append, so a table that is too large fails partway with SourceFileError.
 * Restart empties both the table and the handler's state, so a second parse of the same part
 * starts clean.
 */
#include "sources/workbook/XlsxSharedStrings.h"

#include "sources/workbook/XmlParser.h"
#include "sources/workbook/ZipArchive.h"

#include "base/Utf8.h"
#include "sources/SourceFileError.h"

#include <algorithm>
#include <memory>

namespace brugwerk {

namespace {

// The value of one hexadecimal digit in either case, or -1 for any other character;
// DecodeXlsxEscapes needs all four digits non-negative.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class SharedStringsHandler : public XmlHandler {
public:
    SharedStringsHandler(TXlsxSharedStrings& strings, const TReadLimits& limits, const std::string& displayName)
        : strings_(strings), limits_(limits), displayName_(displayName) {}

    void StartElement(std::string_view name, const char**) override {
        if (name == "si") {
            current_.clear();
        } else if (name == "rPh") {
            // A depth counter rather than a flag, so text stays excluded until every open rPh has
            // closed.
            ++phonetic_;
        } else if (name == "t" && phonetic_ == 0) {
            // Both a t directly in si and the t of each rich-text run qualify, which is how the
            // runs end up concatenated.
            inText_ = true;
        }
    }
    void EndElement(std::string_view name) override {
        if (name == "t") {
            inText_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "si") {
            // Checked before appending: with MaxSharedStrings 3, the fourth si throws.
            if (strings_.Size() >= limits_.MaxSharedStrings) {
                throw SourceFileError(SourceMessages::TooManySharedStrings(displayName_, limits_.MaxSharedStrings));
            }
            // Decoded before the length check, so the limit applies to the decoded text; a
            // seven-byte escape becomes at most three UTF-8 bytes.
            DecodeXlsxEscapes(current_);
            // Written as a subtraction so the sum cannot overflow; the table's total text stays at
            // most MaxText, which the caller capped at 0xFFFFFFFF so every Span fits in 32 bits.
            if (current_.size() > limits_.MaxText || strings_.TextSize() > limits_.MaxText - current_.size()) {
                throw SourceFileError(SourceMessages::TooMuchText(displayName_, limits_.MaxText));
            }
            strings_.Append(current_);
            current_.clear();
        }
    }
    void Characters(const char* text, std::size_t length) override {
        if (!inText_) return;
        // The min keeps the subtraction from wrapping: with MaxText 10 and 8 bytes gathered, a
        // chunk of 3 bytes exceeds the remaining 2 and throws.
        if (length > limits_.MaxText - std::min<std::uint64_t>(limits_.MaxText, current_.size())) {
            throw SourceFileError(SourceMessages::TooMuchText(displayName_, limits_.MaxText));
        }
        current_.append(text, length);
    }
    // ParseXml calls this before parsing the part a second time; it discards everything the first
    // pass added.
    void Restart() override {
        strings_.Clear();
        current_.clear();
        phonetic_ = 0;
        inText_ = false;
    }

private:
    TXlsxSharedStrings& strings_;
    const TReadLimits& limits_;
    const std::string& displayName_;
    std::string current_;
    int phonetic_ = 0;
    bool inText_ = false;
};

}  // namespace

void DecodeXlsxEscapes(std::string& text) {
    // Text without "_x" is left as is and never copied.
    std::size_t at = text.find("_x");
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // An escape is exactly seven bytes: "_x", four hex digits, "_". In "a_x000D_b" the escape
        // at index 1 becomes a carriage return, giving "a\rb"; "_x00zz_" fails the digit test and
        // is copied byte by byte.
        if (i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && text[i + 6] == '_') {
            int h[4] = {HexValue(text[i + 2]), HexValue(text[i + 3]), HexValue(text[i + 4]),
                        HexValue(text[i + 5])};
            if (h[0] >= 0 && h[1] >= 0 && h[2] >= 0 && h[3] >= 0) {
                unsigned code = static_cast<unsigned>((h[0] << 12) | (h[1] << 8) | (h[2] << 4) | h[3]);
                // Surrogate halves are no characters; leave such an escape alone.
                if (code < 0xD800 || code > 0xDFFF) {
                    base::AppendUtf8(out, static_cast<char32_t>(code));
                    i += 7;
                    continue;
                }
            }
        }
        // Any byte that does not start a decodable escape is copied unchanged, including the
        // underscore of a partial escape.
        out += text[i++];
    }
    text = std::move(out);
}

void TXlsxSharedStrings::Append(std::string_view text) {
    // The 32-bit casts rely on the callers' limit checks, which keep the total text within
    // 0xFFFFFFFF.
    spans_.push_back(Span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size())});
    text_.append(text);
}

void TXlsxSharedStrings::Clear() {
    text_.clear();
    spans_.clear();
}

TXlsxSharedStrings ReadXlsxSharedStrings(const ZipArchive& archive, const std::string& part,
                                         const TReadLimits& limits) {
    TXlsxSharedStrings strings;
    // A missing or unopenable part gives an empty table; a sheet cell that then names a shared
    // string fails in the sheet reader.
    if (part.empty()) return strings;
    std::unique_ptr<ZipPartStream> stream = archive.Open(part);
    if (!stream) return strings;
    // The block of texts addresses them with 32 bits.
    TReadLimits bounded = limits;
    bounded.MaxText = std::min<std::uint64_t>(limits.MaxText, 0xFFFFFFFFu);
    SharedStringsHandler handler(strings, bounded, archive.DisplayName());
    ParseXml(*stream, handler, archive.DisplayName());
    return strings;
}

}  // namespace brugwerk
