#include "sources/SheetData.h"

#include "sources/SourceFileError.h"

#include <algorithm>

namespace brugwerk {

void TSheetData::Add(int row, int column, std::string text, const TReadLimits& limits,
                     const std::string& displayName) {
    if (text.empty()) return;
    if (++CellCount > limits.MaxCells) {
        throw SourceFileError(SourceMessages::TooLarge(displayName, std::max(LastRow, row),
                                                       std::max(LastColumn, column)));
    }
    if (static_cast<std::size_t>(row) > Rows.size()) Rows.resize(static_cast<std::size_t>(row));
    std::vector<TSheetCell>& cells = Rows[static_cast<std::size_t>(row) - 1];
    // Rows tend to be as wide as the ones before: one allocation per row.
    if (cells.empty()) cells.reserve(static_cast<std::size_t>(std::max(LastColumn, column)));
    cells.push_back(TSheetCell{column, std::move(text)});
    LastRow = std::max(LastRow, row);
    LastColumn = std::max(LastColumn, column);
}

}  // namespace brugwerk
