// The cells of one worksheet as a workbook reader hands them over, before
// they go into the source grid. Only cells whose text is not empty are
// kept, so memory follows the content, not the sheet's extent.
#pragma once

#include "sources/ReadLimits.h"

#include <functional>
#include <string>
#include <vector>

namespace brugwerk {

struct TSheetCell {
    int Column = 0;      // 1-based
    std::string Text;    // never empty
};

struct TSheetData {
    // Rows[r - 1]: the cells of source row r, in file order.
    std::vector<std::vector<TSheetCell>> Rows;
    // The last row and column that hold a value, as Excel reports its last
    // used cell (cells that are only formatted do not count); 0 when the
    // sheet holds no value.
    int LastRow = 0;
    int LastColumn = 0;
    std::size_t CellCount = 0;

    // Keeps a cell; an empty text is dropped. Throws SourceFileError
    // (TooLarge) when more cells than the limit are held.
    void Add(int row, int column, std::string text, const TReadLimits& limits,
             const std::string& displayName);
};

// Rows are read and handed on in blocks of this many; after each block the
// user interface may process its pending messages.
inline constexpr int RowBlockSize = 1250;

struct TSheetReadOptions {
    char DecimalSeparator = '.';
    TReadLimits Limits;
    // Called after every block of RowBlockSize rows read; may be empty.
    std::function<void()> OnBlock;
};

}  // namespace brugwerk
