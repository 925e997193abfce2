// Reading an .xlsx workbook: its worksheet names, and the cells of one
// worksheet. The zip is opened once per call; nothing stays open after it.
#pragma once

#include "sources/SheetData.h"

#include <string>
#include <vector>

namespace brugwerk {

class ZipArchive;

// Worksheet names in workbook order.
std::vector<std::string> ListXlsxWorksheets(const ZipArchive& archive);

// The cells of worksheet `number` (1-based, counting worksheets only).
// Throws SourceFileError: NoSuchWorksheet when the number is out of range,
// Damaged when the workbook lists the sheet but lacks its part, and the
// failures of the parts' readers.
TSheetData ReadXlsxWorksheet(const ZipArchive& archive, int number, const TSheetReadOptions& options);

}  // namespace brugwerk
