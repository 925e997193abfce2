/*
 * Tests how TFileParser loads workbooks and text files into a TSourceGrid, using workbooks that
 * WriteWorkbook writes from WorksheetTable descriptions. Grid row 0 holds column letters and
 * column 0 holds row numbers. The cases cover the file kind told from the name, the used extent of
 * a sheet, and blank-row filtering with progress reporting. They also cover the width of the
 * letter table, values turned into text, choosing a worksheet and loading over earlier content.
 * Last comes how missing or unknown files are reported with and without a progress bar.
 */
#include "SourceTestSupport.h"

#include "support/TempFolder.h"
#include "support/Workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;

// The extension test ignores case. A name that passes both tests is loaded as a workbook, as a
// later test shows.
TEST(FileParser, FileKindsByName) {
    struct Case { const char* name; bool excel; bool csv; };
    const Case cases[] = {
        {"a.xls", true, false},
        {"b.XLSX", true, false},
        {"map/data.xls.csv", true, true},   // counts as a workbook: that test comes first
        {"DATA.CSV", false, true},          // the extension's case does not matter
        {"Data.Csv", false, true},
        {"data.csv", false, true},
        {"data.txt", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TFileParser::IsExcelFile(c.name), c.excel) << c.name;
        EXPECT_EQ(TFileParser::IsCsvFile(c.name), c.csv) << c.name;
    }
    EXPECT_TRUE(TFileParser::IsExcelInstalled());
}

// Cell D10 sets the extent at 10 data rows and 4 data columns, giving an 11 × 5 grid with the
// header row and the number column. The formatted but empty cell F12 does not extend it.
TEST(FileParser, ExtentIsTheLastCellHoldingAValue) {
    TempFolder folder;
    WorksheetTable sheet{"Blad1", {}};
    sheet.Set(1, 1, TextCell("begin"));
    sheet.Set(10, 4, NumberCell(4));
    sheet.Set(12, 6, BlankCell());   // formatted only: not used
    WriteWorkbook(folder.File("d10.xlsx"), {sheet});

    TSourceGrid grid = LoadGrid(folder.File("d10.xlsx"));
    ASSERT_EQ(grid.RowCount(), 11);
    ASSERT_EQ(grid.ColCount(), 5);
    EXPECT_THAT(GridRow(grid, 0), ElementsAre("A", "B", "C", "D"));
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(grid.Cell(0, r), std::to_string(r));
    EXPECT_EQ(grid.Cell(1, 1), "begin");
    EXPECT_EQ(grid.Cell(4, 10), "4");
}

// The fixture writes 3000 rows, ten of which are blank, including the adjacent pairs 2 and 3, 100
// and 101, and 1249 and 1250. Even-numbered blank rows get a formatted cell in column B. This
// shows that formatting alone does not make a row used.
class BlankRows : public ::testing::Test {
protected:
    static constexpr int Rows = 3000;
    const std::set<int> blank{2, 3, 100, 101, 500, 777, 1000, 1199, 1249, 1250};

    void SetUp() override {
        WorksheetTable sheet{"Blad1", {}};
        for (int r = 1; r <= Rows; ++r) {
            if (blank.count(r) == 0) {
                sheet.Set(r, 1, TextCell("rij " + std::to_string(r)));
                sheet.Set(r, 3, NumberCell(r));
            } else if (r % 2 == 0) {
                sheet.Set(r, 2, BlankCell());   // a formatted cell does not make a row used
            }
        }
        WriteWorkbook(path, {sheet});
    }

    TempFolder folder;
    // This line must follow folder, since members are initialised in declaration order and path
    // needs folder.
    std::string path = folder.File("rijen.xlsx");
};

TEST_F(BlankRows, FilterKeepsRowsWithoutGaps) {
    RecordingUserInterface ui;
    RecordingProgressBar progress;
    TSourceGrid grid;
    TFileParser::LoadFile(grid, path, true, 1, ModeWithFields(5), ColumnLetters(), nullptr, &progress);

    // The ten blank rows are removed, leaving 2990 data rows plus the letters row.
    ASSERT_EQ(grid.RowCount(), Rows - 10 + 1);
    int expected = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
        // Skips blank source rows to find the row expected at each grid row. For example, grid row
        // 2 holds source row 4, because rows 2 and 3 are blank. Column 0 renumbers the rows
        // without gaps.
        do ++expected; while (blank.count(expected) != 0);
        ASSERT_EQ(grid.Cell(1, row), "rij " + std::to_string(expected)) << row;
        ASSERT_EQ(grid.Cell(0, row), std::to_string(row));
    }
    EXPECT_EQ(grid.Cell(1, Rows - 10), "rij 3000");
    // The progress bar is set to the range 0 to Rows + 1.
    EXPECT_EQ(progress.Minimum(), 0);
    EXPECT_EQ(progress.Maximum(), Rows + 1);
    EXPECT_THAT(progress.Positions, ElementsAre(1250, 2500, 3750));
    EXPECT_GE(ui.Pumps, 3);
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(BlankRows, WithoutFilterBlankRowsStayInPlace) {
    // Without the filter, blank rows stay in place as empty cells that still carry their number.
    TSourceGrid grid = LoadGrid(path, false);
    ASSERT_EQ(grid.RowCount(), Rows + 1);
    for (int row = 1; row <= Rows; ++row) {
        std::string expected = blank.count(row) != 0 ? "" : "rij " + std::to_string(row);
        ASSERT_EQ(grid.Cell(1, row), expected) << row;
        ASSERT_EQ(grid.Cell(0, row), std::to_string(row));
    }
}

// The letter table ends at DZ, the 130th column (26 + 4 × 26). Columns 131 to 135 are read but
// have an empty letter. Only the 130 letters are appended to the list, after the entry already
// there.
TEST(FileParser, ColumnsPastTheLetterTableAreReadWithoutLetter) {
    TempFolder folder;
    WorksheetTable sheet{"Blad1", {}};
    for (int c = 1; c <= 135; ++c) sheet.Set(1, c, NumberCell(c));
    WriteWorkbook(folder.File("breed.xlsx"), {sheet});

    std::vector<std::string> columns{"al aanwezig"};
    TSourceGrid grid;
    TFileParser::LoadFile(grid, folder.File("breed.xlsx"), true, 1, ModeWithFields(3), ColumnLetters(),
                          &columns, nullptr);
    ASSERT_EQ(grid.ColCount(), 136);
    EXPECT_EQ(grid.Cell(130, 0), "DZ");
    EXPECT_EQ(grid.Cell(131, 0), "");
    EXPECT_EQ(grid.Cell(135, 1), "135");
    ASSERT_EQ(columns.size(), 131u);   // appended to what was there
    EXPECT_EQ(columns[0], "al aanwezig");
    EXPECT_EQ(columns[1], "A");
    EXPECT_EQ(columns[130], "DZ");
}

// Dates show as dd-mm-yyyy, with the time only when the format holds one. The long format with a
// locale code still gives "29-02-2024". Booleans become WAAR and ONWAAR, a formula shows its
// stored result, and format "0.00" does not change 1.5.
TEST(FileParser, ValuesBecomeText) {
    TempFolder folder;
    WorksheetTable sheet{"Blad1",
                         {{TextCell("Schroef é"), NumberCell(12.5), NumberCell(1234567), NumberCell(0.1 + 0.2),
                           DateCell(2013, 12, 31), DateCell(2013, 12, 31, 13, 14, 15, "dd-mm-yyyy hh:mm:ss"),
                           DateCell(2024, 2, 29, 0, 0, 0, "[$-413]d mmmm yyyy;@"), BooleanCell(true),
                           BooleanCell(false), FormulaCell("=B1*2", 25), FormulaTextCell("=\"a\"&\"b\"", "ab"),
                           NumberCell(1.5, "0.00"), DateCell(1899, 12, 31, 18, 30, 0, "hh:mm")}}};
    WriteWorkbook(folder.File("waarden.xlsx"), {sheet});

    EXPECT_THAT(GridRow(LoadGrid(folder.File("waarden.xlsx")), 1),
                ElementsAre("Schroef é", "12.5", "1234567", "0.3", "31-12-2013", "31-12-2013 13:14:15",
                            "29-02-2024", "WAAR", "ONWAAR", "25", "ab", "1.5", "30-12-1899 18:30:00"));
    // The decimal separator of the reading settings.
    EXPECT_THAT(GridRow(LoadGrid(folder.File("waarden.xlsx"), false, 1, 0, ","), 1)[1], "12,5");
}

TEST(FileParser, WorksheetsByNumberAndName) {
    TempFolder folder;
    WriteWorkbook(folder.File("bladen.xlsx"), {WorksheetTable{"Eerste", {{TextCell("een")}}},
                                               WorksheetTable{"Tweede blad", {{TextCell("twee")}}},
                                               WorksheetTable{"Derde", {{TextCell("drie")}}}});
    // ListWorksheets gives the sheet names in workbook order. LoadGrid picks a sheet by its
    // 1-based number, and numbers 0 and 4 fall outside the three sheets.
    EXPECT_THAT(TFileParser::ListWorksheets(folder.File("bladen.xlsx")),
                ElementsAre("Eerste", "Tweede blad", "Derde"));
    EXPECT_EQ(LoadGrid(folder.File("bladen.xlsx"), true, 2).Cell(1, 1), "twee");
    EXPECT_EQ(LoadError(folder.File("bladen.xlsx"), 4),
              "Werkblad 4 bestaat niet in het bestand '" + folder.File("bladen.xlsx") + "'.");
    EXPECT_EQ(LoadError(folder.File("bladen.xlsx"), 0),
              "Werkblad 0 bestaat niet in het bestand '" + folder.File("bladen.xlsx") + "'.");
}

// An unfiltered empty sheet gives the letters row and one blank row. The filter removes that blank
// row, leaving only the letters row.
TEST(FileParser, EmptySheetIsOneBlankRow) {
    TempFolder folder;
    WriteWorkbook(folder.File("leeg.xlsx"), {WorksheetTable{"Leeg", {}}});
    TSourceGrid unfiltered = LoadGrid(folder.File("leeg.xlsx"), false);
    EXPECT_EQ(unfiltered.RowCount(), 2);
    EXPECT_EQ(unfiltered.ColCount(), 2);
    EXPECT_EQ(unfiltered.Cell(1, 0), "A");
    EXPECT_EQ(LoadGrid(folder.File("leeg.xlsx"), true).RowCount(), 1);
}

TEST(FileParser, WorkbookNamedLikeTextFileIsReadAsWorkbook) {
    TempFolder folder;
    WriteWorkbook(folder.File("data.xls.csv"), {WorksheetTable{"Blad1", {{TextCell("werkmap")}}}});
    EXPECT_EQ(LoadGrid(folder.File("data.xls.csv")).Cell(1, 1), "werkmap");
}

// Loading the smaller file resizes the grid to 2 × 2 and replaces its cells.
TEST(FileParser, LoadingReplacesEarlierContent) {
    TempFolder folder;
    WriteWorkbook(folder.File("groot.xlsx"), {WorksheetTable{"B", {{TextCell("x"), TextCell("y")}, {TextCell("z")}}}});
    WriteWorkbook(folder.File("klein.xlsx"), {WorksheetTable{"B", {{TextCell("k"), TextCell("")}}}});
    TSourceGrid grid = LoadGrid(folder.File("groot.xlsx"));
    TFileParser::LoadFile(grid, folder.File("klein.xlsx"), false, 1, ModeWithFields(0), ColumnLetters(),
                          nullptr, nullptr);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.Cell(1, 1), "k");
}

// With a progress bar, a missing file or an unknown format shows a message and leaves the grid as
// it was, at 3 × 3 with the earlier cell.
TEST(FileParser, MissingOrUnknownFilesWithProgressBarShowAMessage) {
    TempFolder folder;
    WriteFile(folder.File("data.txt"), "a;b\n");
    struct Case { std::string file; std::string message; };
    const Case cases[] = {
        {folder.File("bestaatniet.xlsx"), "Het opgegeven bronbestand bestaat niet."},
        {folder.File("data.txt"), "Het opgegeven bronbestand heeft een onbekend bestandsformaat."},
    };
    for (const Case& c : cases) {
        RecordingUserInterface ui;
        RecordingProgressBar progress;
        TSourceGrid grid;
        grid.SetSize(3, 3);
        grid.SetCell(1, 1, "was er al");
        TFileParser::LoadFile(grid, c.file, true, 1, ModeWithFields(0), ColumnLetters(), nullptr, &progress);
        EXPECT_THAT(ui.Messages, ElementsAre(c.message));
        EXPECT_EQ(grid.Cell(1, 1), "was er al");
        EXPECT_EQ(grid.RowCount(), 3);
    }
}

TEST(FileParser, TextFileExtensionInCapitalsIsRead) {
    TempFolder folder;
    WriteFile(folder.File("DATA.CSV"), "a;b\nc;d\n");
    TSourceGrid grid = LoadGrid(folder.File("DATA.CSV"), false, 1, 2);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("c", "d"));
}

// Without a progress bar, an unknown kind returns quietly and leaves the grid alone. A missing
// file fails instead, with a different message for workbooks and for text files.
TEST(FileParser, WithoutProgressBarUnknownKindIsSilentAndMissingFileFails) {
    TempFolder folder;
    WriteFile(folder.File("data.txt"), "a;b\n");
    RecordingUserInterface ui;
    TSourceGrid grid;
    grid.SetSize(2, 2);
    TFileParser::LoadFile(grid, folder.File("data.txt"), true, 1, ModeWithFields(0), ColumnLetters(), nullptr,
                          nullptr);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(LoadError(folder.File("weg.xlsx")),
              "Het bestand '" + folder.File("weg.xlsx") + "' kan niet geopend worden.");
    EXPECT_EQ(LoadError(folder.File("weg.csv")),
              "Het tekstbestand '" + folder.File("weg.csv") + "' kan niet gelezen worden.");
    EXPECT_TRUE(ui.Messages.empty());
}

}  // namespace
}  // namespace brugwerk::test
