#include "SourceTestSupport.h"

#include "sources/SourceFileError.h"

#include <gtest/gtest.h>

namespace brugwerk::test {

TMode ModeWithFields(int fields) {
    TMode mode;
    mode.Name = "Testmode";
    for (int i = 1; i <= fields; ++i) mode.Fields.push_back(TField{"Veld " + std::to_string(i), {}, {}});
    return mode;
}

TSourceGrid LoadGrid(const std::string& path, bool filterBlankRows, int sheetOrDelimiter, int modeFields,
                     std::string_view decimalSeparator) {
    TSourceGrid grid;
    TFileParser::LoadFile(grid, path, filterBlankRows, sheetOrDelimiter, ModeWithFields(modeFields),
                          ColumnLetters(), nullptr, nullptr, decimalSeparator);
    return grid;
}

std::string LoadError(const std::string& path, int sheetOrDelimiter, const TReadLimits& limits) {
    TSourceGrid grid;
    try {
        TFileParser::LoadFile(grid, path, true, sheetOrDelimiter, ModeWithFields(0), ColumnLetters(),
                              nullptr, nullptr, {}, limits);
    } catch (const SourceFileError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no SourceFileError reading " << path;
    return "";
}

std::vector<std::string> GridRow(const TSourceGrid& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 1; c < grid.ColCount(); ++c) texts.emplace_back(grid.Cell(c, row));
    return texts;
}

}  // namespace brugwerk::test
