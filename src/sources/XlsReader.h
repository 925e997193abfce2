// Reading an .xls workbook (BIFF8, Excel 97-2003) through FreeXL, with the
// value-to-text rules of CellText.h. FreeXL reads the whole file when it is
// opened; cells are then taken from memory.
#pragma once

#include "sources/SheetData.h"

#include <string>
#include <vector>

namespace brugwerk {

// Worksheet names in workbook order. Throws SourceFileError: CannotOpen,
// NotAWorkbook when the file is no BIFF workbook, Damaged otherwise.
std::vector<std::string> ListXlsWorksheets(const std::string& path);

// The cells of worksheet `number` (1-based). Same failures, and
// NoSuchWorksheet when the number is out of range.
TSheetData ReadXlsWorksheet(const std::string& path, int number, const TSheetReadOptions& options);

}  // namespace brugwerk
