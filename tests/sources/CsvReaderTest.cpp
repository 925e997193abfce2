#include "SourceTestSupport.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;

// A record of `count` values "w1" .. "wN" joined by `delimiter`.
std::string Record(int count, char delimiter) {
    std::string line;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) line += delimiter;
        line += "w" + std::to_string(i);
    }
    return line + "\r\n";
}

TEST(CsvReader, ColumnsFollowTheModesFieldCount) {
    TempFolder folder;
    struct Case { int fileColumns; int modeFields; int expectedColumns; };
    const Case cases[] = {
        {7, 19, 7},      // twelve empty trailing columns dropped
        {25, 19, 19},    // columns past the mode's fields are not read
        {105, 0, 100},   // no mode chosen: 100 columns
    };
    for (const Case& c : cases) {
        WriteFile(folder.File("kolommen.csv"), Record(c.fileColumns, ';') + Record(c.fileColumns, ';'));
        TSourceGrid grid = LoadGrid(folder.File("kolommen.csv"), false, 1, c.modeFields);
        ASSERT_EQ(grid.ColCount(), c.expectedColumns + 1) << c.fileColumns;
        ASSERT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(grid.Cell(c.expectedColumns, 2), "w" + std::to_string(c.expectedColumns));
        EXPECT_EQ(grid.Cell(c.expectedColumns, 0), ColumnLetters()[static_cast<std::size_t>(c.expectedColumns) - 1]);
        EXPECT_EQ(grid.Cell(0, 2), "2");
    }
}

TEST(CsvReader, OnlyColumnsEmptyInEveryRecordAreDropped) {
    TempFolder folder;
    WriteFile(folder.File("leeg.csv"), "a;;c;;\n;;;d;\n");
    std::vector<std::string> columns;
    TSourceGrid grid;
    TFileParser::LoadFile(grid, folder.File("leeg.csv"), true, 1, ModeWithFields(10), ColumnLetters(), &columns,
                          nullptr);
    EXPECT_THAT(columns, ElementsAre("A", "B", "C", "D"));
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("a", "", "c", ""));
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("", "", "", "d"));

    WriteFile(folder.File("niets.csv"), "");
    TSourceGrid empty = LoadGrid(folder.File("niets.csv"), false, 1, 19);
    EXPECT_EQ(empty.RowCount(), 1);
    EXPECT_EQ(empty.ColCount(), 2);
    EXPECT_EQ(empty.Cell(1, 0), "A");
}

TEST(CsvReader, DelimiterCodes) {
    TempFolder folder;
    WriteFile(folder.File("scheiding.csv"), "a;b,c\td\n");
    struct Case { int code; std::vector<std::string> values; };
    const Case cases[] = {
        {1, {"a", "b,c\td"}},
        {2, {"a;b", "c\td"}},
        {3, {"a;b,c", "d"}},
        {0, {"a;b,c", "d"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridRow(LoadGrid(folder.File("scheiding.csv"), false, c.code, 5), 1), c.values) << c.code;
    }
}

TEST(CsvReader, QuotedValuesKeepDelimitersLineBreaksAndBlanks) {
    TempFolder folder;
    WriteFile(folder.File("quotes.csv"),
              "\"Jansen; Piet\";\"regel 1\r\nregel 2\";\"zegt \"\"ja\"\"\"\n"
              "  spaties  ;;\"\"\n"
              "\n"
              "laatste;x;y");
    TSourceGrid grid = LoadGrid(folder.File("quotes.csv"), false, 1, 3);
    ASSERT_EQ(grid.RowCount(), 4);   // the empty line is no record
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("Jansen; Piet", "regel 1\r\nregel 2", "zegt \"ja\""));
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("  spaties  ", "", ""));
    EXPECT_THAT(GridRow(grid, 3), ElementsAre("laatste", "x", "y"));
}

TEST(CsvReader, Encodings) {
    TempFolder folder;
    struct Case { std::string bytes; std::vector<std::string> values; };
    const Case cases[] = {
        {"\xEF\xBB\xBF" "Caf\xC3\xA9;\xE2\x82\xAC 5\n", {"Café", "€ 5"}},    // UTF-8 with BOM
        {"Caf\xC3\xA9;\xE2\x82\xAC 5\n", {"Café", "€ 5"}},                    // UTF-8 without
        {"Caf\xE9;\x80 5\n", {"Café", "€ 5"}},                                // Windows-1252
    };
    for (const Case& c : cases) {
        WriteFile(folder.File("tekens.csv"), c.bytes);
        EXPECT_EQ(GridRow(LoadGrid(folder.File("tekens.csv"), false, 1, 2), 1), c.values) << c.bytes;
    }
}

}  // namespace
}  // namespace brugwerk::test
