// The cells of one worksheet (or delimited text) as a reader hands them over,
// before they go into the source grid. Only cells whose text is not empty
// are kept, so memory follows the content, not the sheet's extent: a cell
// costs 16 bytes besides its text, and the texts lie one after another in
// one block that the grid takes over as it is.
#pragma once

#include "sources/ReadLimits.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

struct TSheetCell {
    std::int32_t Row = 0;       // 1-based
    std::int32_t Column = 0;    // 1-based
    std::uint32_t Offset = 0;   // of its text in TSheetData::Text
    std::uint32_t Length = 0;   // never 0
};

struct TSheetData {
    // In the order they were read; a later cell of the same position wins.
    std::vector<TSheetCell> Cells;
    std::string Text;
    // The last row and column that hold a value, as Excel reports its last
    // used cell (cells that are only formatted do not count); 0 when the
    // sheet holds no value.
    int LastRow = 0;
    int LastColumn = 0;

    std::size_t CellCount() const { return Cells.size(); }
    std::string_view TextOf(const TSheetCell& cell) const {
        return std::string_view(Text).substr(cell.Offset, cell.Length);
    }

    // Keeps a cell, its control characters removed (see AppendCellText); a
    // text that is then empty is dropped. Throws SourceFileError: TooLarge
    // when more cells than the limit are held, TooMuchText when the texts
    // together pass the limit.
    void Add(int row, int column, std::string_view text, const TReadLimits& limits,
             const std::string& displayName);
};

// Appends `text` to `out` without its control characters: the bytes below
// 0x20 except tab, line feed and carriage return. A NUL or an escape code
// in a value is never meant as data, and would cut or garble the lines the
// value is quoted in.
void AppendCellText(std::string& out, std::string_view text);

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
