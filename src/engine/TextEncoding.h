// Conversions between UTF-8, the program's text, and Windows-1252, the code
// page of definition files and of delimited text that is not valid UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "base/Utf8.h"

namespace brugwerk {

// Every byte becomes its Windows-1252 character; the five bytes that code
// page leaves undefined become the C1 control of the same value.
std::string Windows1252ToUtf8(std::string_view text);

// Text that should be UTF-8 but may hold stray bytes of another code page:
// every valid UTF-8 sequence stays as it is, every other byte is read as a
// Windows-1252 character.
std::string Utf8OrWindows1252ToUtf8(std::string_view text);

// Characters that Windows-1252 lacks become '?'. Invalid UTF-8 bytes are
// taken as Windows-1252 bytes already.
std::string Utf8ToWindows1252(std::string_view text);

using base::CutUtf8;
using base::IsValidUtf8;

}  // namespace brugwerk
