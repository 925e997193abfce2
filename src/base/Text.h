// The two text rules that field names and cell values follow throughout the
// engine. Both work byte by byte, so UTF-8 text passes through unchanged
// apart from the ASCII bytes they name.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The letters A to Z become a to z; every other byte stays as it is.
std::string LowerCaseAZ(std::string_view text);
// The letters a to z become A to Z; every other byte stays as it is.
std::string UpperCaseAZ(std::string_view text);

// Removes leading and trailing bytes with codes up to 32 (blanks and control
// characters).
std::string_view TrimControls(std::string_view text);

}  // namespace base
