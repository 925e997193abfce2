/*
 * Converts text between UTF-8 and Windows-1252 with one table for the bytes 0x80-0x9F. ASCII and
 * the bytes 0xA0-0xFF map to the code point of the same value in both directions. The mixed reader
 * decodes UTF-8 one sequence at a time and sends only the bytes that do not decode through the
 * single-byte conversion.
 */
#include "engine/TextEncoding.h"

#include <array>
#include <cstdint>

#include "base/Utf8.h"

namespace brugwerk {

using base::AppendUtf8;
using base::DecodeUtf8;

namespace {

// Code points of the bytes 0x80-0x9F in Windows-1252; the undefined bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own value.
constexpr std::array<char32_t, 32> HighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    // The extra eighth is only a capacity guess for bytes that grow to several UTF-8 bytes.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            AppendUtf8(out, HighControls[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string Utf8OrWindows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text, pos, code);
        if (length > 0) {
            out.append(text.substr(pos, length));
            pos += length;
        } else {
            // A byte that starts no valid sequence is converted on its own, and decoding resumes
            // at the next byte.
            out += Windows1252ToUtf8(text.substr(pos, 1));
            ++pos;
        }
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(text, pos, code);
        if (length == 0) {
            out += text[pos];
            ++pos;
            continue;
        }
        pos += length;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        char mapped = '?';
        // The reverse lookup is a linear search over the 32 table entries, and the index gives the
        // byte: U+20AC maps to 0x80.
        for (std::size_t i = 0; i < HighControls.size(); ++i) {
            if (HighControls[i] == code) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

}  // namespace brugwerk
