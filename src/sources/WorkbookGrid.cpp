/*
 * Turns a TSheetData into the source grid. The size is checked against the cell limit before
 * anything is touched; then the grid is cleared, sized and given the sheet's text block. Each cell
 * is placed by its offset into that block. Cells are grouped by row and walked in blocks of
 * RowBlockSize rows, with the progress bar moved and messages processed after each block.
 */
#include "sources/WorkbookGrid.h"

#include "engine/UserInterface.h"
#include "sources/SourceFileError.h"

#include <algorithm>

namespace brugwerk {

void CheckGridSize(long long rows, long long columns, const TReadLimits& limits,
                   const std::string& displayName) {
    // FillGridFromSheet passes extents of at least 1; for example, 1000 rows and 100 columns need
    // 1001 * 101 = 101101 cells, far below the default of 32 Mi.
    unsigned long long cells = static_cast<unsigned long long>(rows + 1) *
                               static_cast<unsigned long long>(columns + 1);
    if (cells > limits.MaxCells) throw SourceFileError(SourceMessages::TooLarge(displayName, rows, columns));
}

void WriteColumnLetters(TSourceGrid& grid, int columns, const TColumnLetters& letters,
                        std::vector<std::string>* columnList) {
    // Columns past ColumnLetterCount get no letter in row 0 and are not appended to columnList.
    int labelled = std::min(columns, ColumnLetterCount);
    for (int c = 1; c <= labelled; ++c) {
        const std::string& letter = letters[static_cast<std::size_t>(c - 1)];
        grid.SetCell(c, 0, letter);
        if (columnList != nullptr) columnList->push_back(letter);
    }
}

void FillGridFromSheet(TSheetData sheet, TSourceGrid& grid, bool filterBlankRows,
                       const TColumnLetters& letters, std::vector<std::string>* columnList,
                       TProgressBar* progressBar, const TReadLimits& limits,
                       const std::string& displayName) {
    // A sheet without values still yields one row and one column, as Excel reports A1.
    const int rows = std::max(sheet.LastRow, 1);
    const int columns = std::max(sheet.LastColumn, 1);
    CheckGridSize(rows, columns, limits, displayName);

    std::vector<TSheetCell>& cells = sheet.Cells;
    auto byRow = [](const TSheetCell& a, const TSheetCell& b) { return a.Row < b.Row; };
    // Stable: of two cells at one position the later one read still wins.
    if (!std::is_sorted(cells.begin(), cells.end(), byRow)) std::stable_sort(cells.begin(), cells.end(), byRow);

    // Only cells with text are kept, so a row without cells is blank.
    int kept = 0;
    // Counts distinct rows in the row-sorted cells: rows 2, 2, 5 give 2 kept rows.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i == 0 || cells[i].Row != cells[i - 1].Row) ++kept;
    }
    const int gridRows = filterBlankRows ? kept : rows;

    grid.Clear();
    // One extra column for the row numbers and one extra row for the letters.
    grid.SetSize(columns + 1, gridRows + 1);
    grid.AdoptText(std::move(sheet.Text));
    if (progressBar != nullptr) {
        progressBar->SetMinimum(0);
        progressBar->SetMaximum(rows + 1);
    }
    WriteColumnLetters(grid, columns, letters, columnList);
    for (int r = 1; r <= gridRows; ++r) grid.SetCell(0, r, std::to_string(r));

    std::size_t next = 0;
    int target = 0;
    for (int start = 0; start < rows; start += RowBlockSize) {
        const int end = std::min(start + RowBlockSize, rows);
        // Each block takes the cells up to its last row; with 3000 rows the blocks end at 1250,
        // 2500 and 3000, so messages are processed three times.
        for (; next < cells.size() && cells[next].Row <= end; ++next) {
            const TSheetCell& cell = cells[next];
            // With the filter, each new source row gets the next grid row (rows 2, 2, 5 go to 1,
            // 1, 2); without it, the source row number is kept.
            if (next == 0 || cell.Row != cells[next - 1].Row) target = filterBlankRows ? target + 1 : cell.Row;
            grid.PlaceCell(cell.Column, target, cell.Offset, cell.Length);
        }
        if (progressBar != nullptr) progressBar->SetPosition(start + RowBlockSize);
        ProcessPendingMessages();
    }
}

}  // namespace brugwerk
