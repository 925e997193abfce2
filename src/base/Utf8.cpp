/*
 * Encodes and decodes UTF-8 one code point at a time. DecodeUtf8 is the single validity check, and
 * IsValidUtf8 walks a text with it. CutUtf8 and CharacterCount look only at continuation bytes
 * (10xxxxxx), so they assume the text is valid.
 */
#include "base/Utf8.h"

#include <cstdint>

namespace base {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // Two bytes for U+0080 to U+07FF, e.g. U+00E9 gives 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& code) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // pos must be below text.size(); only the continuation bytes are checked against the end.
    std::uint8_t first = byte(pos);
    std::size_t length;
    char32_t minimum;
    if (first < 0x80) {
        code = first;
        return 1;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2; code = first & 0x1F; minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3; code = first & 0x0F; minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4; code = first & 0x07; minimum = 0x10000;
    } else {
        // A continuation byte or a byte 0xF8-0xFF cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is invalid rather than read past the end.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // minimum rejects overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that a two-byte form
    // needs.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(text, pos, code);
        // One bad sequence makes the whole text invalid.
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string CutUtf8(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // Counts each byte that is not a continuation byte, so each character counts once.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace base
