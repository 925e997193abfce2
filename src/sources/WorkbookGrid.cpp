#include "sources/WorkbookGrid.h"

#include "engine/UserInterface.h"
#include "sources/SourceFileError.h"

#include <algorithm>

namespace brugwerk {

void CheckGridSize(long long rows, long long columns, const TReadLimits& limits,
                   const std::string& displayName) {
    unsigned long long cells = static_cast<unsigned long long>(rows + 1) *
                               static_cast<unsigned long long>(columns + 1);
    if (cells > limits.MaxCells) throw SourceFileError(SourceMessages::TooLarge(displayName, rows, columns));
}

void WriteColumnLetters(TSourceGrid& grid, int columns, const TColumnLetters& letters,
                        std::vector<std::string>* columnList) {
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
    const int rows = std::max(sheet.LastRow, 1);
    const int columns = std::max(sheet.LastColumn, 1);
    CheckGridSize(rows, columns, limits, displayName);

    grid.Clear();
    grid.SetSize(columns + 1, rows + 1);
    if (progressBar != nullptr) {
        progressBar->SetMinimum(0);
        progressBar->SetMaximum(rows + 1);
    }
    WriteColumnLetters(grid, columns, letters, columnList);
    for (int r = 1; r <= rows; ++r) grid.SetCell(0, r, std::to_string(r));

    int kept = 0;
    for (int start = 0; start < rows; start += RowBlockSize) {
        int end = std::min(start + RowBlockSize, rows);
        for (int source = start + 1; source <= end; ++source) {
            std::vector<TSheetCell>* cells = static_cast<std::size_t>(source) <= sheet.Rows.size()
                                                 ? &sheet.Rows[static_cast<std::size_t>(source) - 1]
                                                 : nullptr;
            // Only cells with text are kept, so a row without cells is blank.
            bool blank = cells == nullptr || cells->empty();
            int target = source;
            if (filterBlankRows) {
                if (blank) continue;
                target = ++kept;
            }
            if (blank) continue;
            for (TSheetCell& cell : *cells) grid.SetCell(cell.Column, target, std::move(cell.Text));
            cells->clear();
            cells->shrink_to_fit();
        }
        if (progressBar != nullptr) progressBar->SetPosition(start + RowBlockSize);
        ProcessPendingMessages();
    }
    if (filterBlankRows) grid.SetRowCount(kept + 1);
}

}  // namespace brugwerk
