// The shared-string table of an .xlsx workbook (xl/sharedStrings.xml), and
// the decoding of the text escapes that workbooks use in strings.
#pragma once

#include "sources/ReadLimits.h"

#include <string>
#include <vector>

namespace brugwerk {

class ZipArchive;

// The strings in table order. A rich-text string is the concatenation of
// its runs; phonetic runs (rPh) are left out, as Excel does not show them.
// Empty when `part` is empty or missing. Throws what ParseXml throws.
std::vector<std::string> ReadXlsxSharedStrings(const ZipArchive& archive, const std::string& part);

// Replaces the escapes "_xHHHH_" with the character they stand for (Excel
// writes control characters such as a carriage return that way).
void DecodeXlsxEscapes(std::string& text);

}  // namespace brugwerk
