/*
 * Decodes XML character data in place, byte by byte, using a table of bytes that need care.
 * Ordinary ASCII is copied, references are replaced by their characters, carriage returns are
 * normalised, and UTF-8 sequences are checked. Anything the plain subset does not cover makes
 * DecodeXmlText return nullptr, so that the scanner gives up. Each replacement is no longer than
 * what it replaces, so the write position never passes the read position.
 */
#include "sources/workbook/XmlText.h"

#include <array>
#include <cstring>
#include <string_view>

namespace brugwerk {

namespace {

// Bytes that a text or attribute value cannot simply pass on: control
// characters (also tab, line feed and carriage return, which need care),
// markup characters and everything outside ASCII.
constexpr std::array<bool, 256> MakeSpecial() {
    std::array<bool, 256> special{};
    for (int c = 0; c < 0x20; ++c) special[static_cast<std::size_t>(c)] = true;
    for (int c = 0x80; c < 0x100; ++c) special[static_cast<std::size_t>(c)] = true;
    // ']' is special only so that "]]>" can be tracked; a '>' on its own is still copied.
    special['&'] = special['<'] = special['>'] = special[']'] = true;
    return special;
}
constexpr std::array<bool, 256> Special = MakeSpecial();

// The Char production of XML 1.0: tab, line feed, carriage return and the ranges that leave out
// the surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(unsigned code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Encodes a code point below 0x110000 in one to four bytes; for example, 233 gives 0xC3 0xA9.
char* PutUtf8(char* out, unsigned code) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The length of the UTF-8 sequence at p (before limit) when it is a
// character the scanner takes, else 0: not for U+FFFE and U+FFFF (no XML
// characters), surrogates or overlong forms.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* limit) {
    auto tail = [](unsigned char c) { return c >= 0x80 && c <= 0xBF; };
    unsigned char c = p[0];
    std::size_t available = static_cast<std::size_t>(limit - p);
    // Lead bytes 0xC0 and 0xC1 give only overlong two-byte forms, so the range starts at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) return available >= 2 && tail(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (available < 3 || !tail(p[1]) || !tail(p[2])) return 0;
        // After 0xE0, a second byte below 0xA0 makes the form overlong; after 0xED, one above 0x9F
        // would encode a surrogate.
        if (c == 0xE0 && p[1] < 0xA0) return 0;
        if (c == 0xED && p[1] > 0x9F) return 0;
        // EF BF BE and EF BF BF encode U+FFFE and U+FFFF.
        if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (available < 4 || !tail(p[1]) || !tail(p[2]) || !tail(p[3])) return 0;
        // After 0xF0, a second byte below 0x90 makes the form overlong; after 0xF4, one above 0x8F
        // passes U+10FFFF.
        if (c == 0xF0 && p[1] < 0x90) return 0;
        if (c == 0xF4 && p[1] > 0x8F) return 0;
        return 4;
    }
    // Stray continuation bytes and lead bytes from 0xF5 up are refused.
    return 0;
}

// Decodes a reference at p ('&') into out; returns the position after it,
// or nullptr for a reference the scanner does not take.
const char* DecodeReference(const char* p, const char* limit, char*& out) {
    const char* semicolon = static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(limit - p)));
    // The ';' is searched for only up to limit, so a reference never reaches beyond the text.
    if (semicolon == nullptr) return nullptr;
    std::string_view body(p + 1, static_cast<std::size_t>(semicolon - p - 1));
    if (body.size() >= 2 && body[0] == '#') {
        unsigned code = 0;
        bool hex = body[1] == 'x';
        std::string_view digits = body.substr(hex ? 2 : 1);
        // The digit counts keep code from overflowing: seven decimal digits stay below 10^7, six
        // hex digits below 0x1000000. Only a lowercase 'x' marks hex.
        if (digits.empty() || digits.size() > (hex ? 6u : 7u)) return nullptr;
        for (char d : digits) {
            unsigned value = 0;
            if (d >= '0' && d <= '9') {
                value = static_cast<unsigned>(d - '0');
            } else if (hex && d >= 'a' && d <= 'f') {
                value = static_cast<unsigned>(d - 'a' + 10);
            } else if (hex && d >= 'A' && d <= 'F') {
                value = static_cast<unsigned>(d - 'A' + 10);
            } else {
                return nullptr;
            }
            code = code * (hex ? 16 : 10) + value;
        }
        // For example, "&#x41;" gives 0x41 and writes 'A', while "&#0;" names no XML character and
        // is refused.
        if (!IsXmlChar(code)) return nullptr;
        out = PutUtf8(out, code);
        return semicolon + 1;
    }
    // Only the five predefined entities are taken; any other name would need a declaration.
    char c = 0;
    if (body == "amp") {
        c = '&';
    } else if (body == "lt") {
        c = '<';
    } else if (body == "gt") {
        c = '>';
    } else if (body == "quot") {
        c = '"';
    } else if (body == "apos") {
        c = '\'';
    } else {
        return nullptr;
    }
    *out++ = c;
    return semicolon + 1;
}

}  // namespace

char* DecodeXmlText(char* first, char* last, bool attribute) {
    char* r = first;
    while (r < last && !Special[static_cast<unsigned char>(*r)]) ++r;
    // The leading run without special bytes stays where it is; copying starts at the first special
    // byte.
    char* w = r;
    int brackets = 0;   // literal ']' just before r
    while (r < last) {
        unsigned char c = static_cast<unsigned char>(*r);
        if (!Special[c]) {
            *w++ = *r++;
            brackets = 0;
            continue;
        }
        // A ']' is copied and counted, so that a '>' right after two of them is known to end
        // "]]>".
        if (c == ']') {
            *w++ = *r++;
            ++brackets;
            continue;
        }
        if (c == '>') {
            // "]]>" may not appear in text; leave its verdict to expat.
            if (brackets >= 2) return nullptr;
            *w++ = *r++;
        } else if (c == '&') {
            // The reference moves r past its ';' and w past its character's bytes, never more of
            // them than the reference had; "&#65536;" is 8 bytes for a 4-byte character.
            r = const_cast<char*>(DecodeReference(r, last, w));
            if (r == nullptr) return nullptr;
        } else if (c == '\t' || c == '\n') {
            if (attribute) return nullptr;
            *w++ = *r++;
        } else if (c == '\r') {
            if (attribute) return nullptr;
            *w++ = '\n';
            ++r;
            if (r < last && *r == '\n') ++r;
        } else if (c >= 0x80) {
            std::size_t length = Utf8Length(reinterpret_cast<const unsigned char*>(r),
                                            reinterpret_cast<const unsigned char*>(last));
            if (length == 0) return nullptr;
            for (std::size_t i = 0; i < length; ++i) *w++ = *r++;
        } else {
            return nullptr;   // other control characters, '<'
        }
        brackets = 0;
    }
    return w;
}


}  // namespace brugwerk
