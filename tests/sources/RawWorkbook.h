// Workbooks written part by part as raw XML and zipped with libzip, for the
// cases libxlsxwriter does not write: inline strings as openpyxl writes
// them, cells without positions, damaged or hostile files.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brugwerk::test {

using ZipParts = std::vector<std::pair<std::string, std::string>>;   // name, content

// Writes a zip of the parts, deflated.
void WriteZip(const std::string& path, const ZipParts& parts);

// The parts of a one-sheet workbook around `sheetData` (the content of
// <sheetData>). Shared strings and styles are added when not empty (their
// whole XML).
ZipParts MinimalWorkbook(const std::string& sheetData, const std::string& sharedStrings = "",
                         const std::string& styles = "", const std::string& workbookProperties = "");

// The XML of a styles part whose cellXfs use these number format ids, with
// custom formats (id, code) declared.
std::string StylesXml(const std::vector<int>& cellFormatIds,
                      const std::vector<std::pair<int, std::string>>& customFormats = {});

}  // namespace brugwerk::test
