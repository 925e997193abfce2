// UTF-8, the program's text: appending and decoding code points, validity,
// cutting at a character boundary and counting characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Appends the UTF-8 bytes of a code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t code);

// Length of the valid UTF-8 sequence at `pos`, 0 when it is not valid
// (overlong, surrogate, beyond U+10FFFF or cut off); the decoded code point
// goes to `code`.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& code);

bool IsValidUtf8(std::string_view text);

// Cuts UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutUtf8(std::string_view text, std::size_t bytes);

// Characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

}  // namespace base
