// Reading an .xls workbook (BIFF8, Excel 97-2003) through FreeXL, with the
// value-to-text rules of CellText.h.
//
// FreeXL is not safe against crafted files (fuzzing finds stack over-reads
// in its string conversion), so it never runs in this process: each call
// forks a child that opens the file with FreeXL and streams the names or
// cells back through a pipe. A child that crashes, is killed or stops
// talking turns into a Damaged error here; the program itself is never
// harmed by the file.
#pragma once

#include "sources/SheetData.h"

#include <string>
#include <vector>

namespace brugwerk {

// Worksheet names in workbook order. Throws SourceFileError: CannotOpen,
// NotAWorkbook when the file is no BIFF workbook, PasswordProtected,
// Damaged otherwise.
std::vector<std::string> ListXlsWorksheets(const std::string& path);

// The cells of worksheet `number` (1-based). Same failures, and
// NoSuchWorksheet when the number is out of range, TooLarge past the cell
// limit. options.OnBlock runs here, in this process, once per block of rows.
TSheetData ReadXlsWorksheet(const std::string& path, int number, const TSheetReadOptions& options);

}  // namespace brugwerk
