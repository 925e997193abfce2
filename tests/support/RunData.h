// Run data over a small source grid, for the engine tests. The grid is laid
// out as the source reader lays it out: row 0 the column letters, column 0
// the row numbers, source row r in grid row r.
#pragma once

#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace brugwerk::test {

class RunData {
public:
    explicit RunData(std::initializer_list<std::vector<std::string>> sourceRows, int firstRow = 1) {
        grid_.SetSize(1, 1);
        for (const auto& row : sourceRows) AddSourceRow(row);
        data_.FirstRow = firstRow;
        data_.Grid = &grid_;
        data_.Mapping = &mapping_;
        data_.DateFormat = "dd-mm-yyyy";
    }
    RunData(const RunData&) = delete;
    RunData& operator=(const RunData&) = delete;

    // A mapping row with a column (0-based index; -1 for an unknown letter;
    // none for no column) and no default value.
    RunData& MapColumn(const std::string& field, std::optional<int> column) {
        mapping_.Append({"", field, 0, column, 0, "", ""});
        return *this;
    }
    RunData& MapDefault(const std::string& field, const std::string& value) {
        mapping_.Append({"", field, 0, std::nullopt, 0, "", value});
        return *this;
    }

    // Appends the next source row, widening the grid when needed.
    RunData& AddSourceRow(const std::vector<std::string>& cells) {
        const int gridRow = grid_.RowCount();
        const int columns = std::max(grid_.ColCount(), static_cast<int>(cells.size()) + 1);
        grid_.SetSize(columns, gridRow + 1);
        for (int c = 1; c < columns; ++c) grid_.SetCell(c, 0, ColumnLetters()[static_cast<std::size_t>(c - 1)]);
        grid_.SetCell(0, gridRow, std::to_string(gridRow));
        for (std::size_t c = 0; c < cells.size(); ++c) grid_.SetCell(static_cast<int>(c) + 1, gridRow, cells[c]);
        return *this;
    }

    TImportData& Data() { return data_; }
    TSourceGrid& Grid() { return grid_; }

private:
    TSourceGrid grid_;
    TMappingTable mapping_;
    TImportData data_;
};

}  // namespace brugwerk::test
