// Streams one worksheet part of an .xlsx workbook into sheet data: rows and
// cells by their "r" attributes (a row or cell without one follows the one
// before it), values by their type: shared strings, inline strings (with
// rich-text runs), numbers, dates (by the cell's style), booleans, errors
// and the cached results of formulas. No dimension element is needed.
#pragma once

#include "sources/SheetData.h"

#include <string>
#include <vector>

namespace brugwerk {

class ZipPartStream;

class TXlsxSharedStrings;

struct TXlsxSheetContext {
    const TXlsxSharedStrings* SharedStrings = nullptr;
    const std::vector<bool>* DateStyles = nullptr;
    bool Date1904 = false;
};

// Throws SourceFileError: SharedStringMissing for an index past the table,
// CellOutOfRange for a row or column number outside Excel's sheet, TooLarge
// past the cell limit, and what ParseXml throws.
TSheetData ReadXlsxSheet(ZipPartStream& part, const TXlsxSheetContext& context,
                         const TSheetReadOptions& options, const std::string& displayName);

// Parses a cell reference such as "AB12" into a 1-based column and row.
// False when it is not one or lies outside Excel's sheet.
bool ParseCellReference(std::string_view reference, int& column, int& row);

}  // namespace brugwerk
