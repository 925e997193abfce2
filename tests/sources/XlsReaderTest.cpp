#include "SourceTestSupport.h"

#include "sources/SourceFileError.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;

// Made by fixtures/make_fixture_xls.py with xlwt.
const std::string Fixture = std::string(BRUGWERK_SOURCE_DIR) + "/tests/sources/fixtures/fixture.xls";

TEST(XlsReader, ListsWorksheets) {
    EXPECT_THAT(TFileParser::ListWorksheets(Fixture), ElementsAre("Artikelen", "Tweede blad"));
}

TEST(XlsReader, ValuesAsTextWithAndWithoutTheBlankRowFilter) {
    TSourceGrid grid = LoadGrid(Fixture, false, 1, 0, ",");
    ASSERT_EQ(grid.RowCount(), 5);
    ASSERT_EQ(grid.ColCount(), 7);
    EXPECT_THAT(GridRow(grid, 0), ElementsAre("A", "B", "C", "D", "E", "F"));
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("Code", "Omschrijving", "Prijs", "Datum", "Tijdstip", "Aantal"));
    EXPECT_THAT(GridRow(grid, 2),
                ElementsAre("A1", "Schroef é€", "12,5", "31-12-2013", "31-12-2013 13:14:15", "7"));
    EXPECT_THAT(GridRow(grid, 3), ElementsAre("", "", "", "", "", ""));
    EXPECT_THAT(GridRow(grid, 4), ElementsAre("B2", "Moer", "1234567,25", "29-02-2024", "", ""));

    TSourceGrid filtered = LoadGrid(Fixture, true);
    ASSERT_EQ(filtered.RowCount(), 4);
    EXPECT_EQ(filtered.Cell(1, 3), "B2");
    EXPECT_EQ(filtered.Cell(3, 3), "1234567.25");
}

TEST(XlsReader, SecondWorksheetAndOutOfRange) {
    TSourceGrid grid = LoadGrid(Fixture, false, 2);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.Cell(3, 5), "laatste");
    EXPECT_EQ(LoadError(Fixture, 3), "Werkblad 3 bestaat niet in het bestand '" + Fixture + "'.");
}

TEST(XlsReader, DamagedFiles) {
    TempFolder folder;
    std::string workbook = ReadFile(Fixture);
    WriteFile(folder.File("afgebroken.xls"), workbook.substr(0, 1000));
    EXPECT_EQ(LoadError(folder.File("afgebroken.xls")),
              "Het bestand '" + folder.File("afgebroken.xls") + "' is beschadigd of onvolledig.");
    WriteFile(folder.File("tekst.xls"), "Code;Naam\n");
    EXPECT_EQ(LoadError(folder.File("tekst.xls")),
              "Het bestand '" + folder.File("tekst.xls") + "' is geen geldige Excel-werkmap.");
}

TEST(XlsReader, CraftedFileThatBreaksFreeXlIsRefusedNotFatal) {
    // Found by fuzzing: FreeXL over-reads its stack on this file. It runs in
    // a child process, so the reader reports a damaged file and goes on.
    const std::string crafted = std::string(BRUGWERK_SOURCE_DIR) + "/tests/sources/fixtures/freexl-overread.xls";
    const std::string message = "Het bestand '" + crafted + "' is beschadigd of onvolledig.";
    EXPECT_EQ(LoadError(crafted), message);
    try {
        TFileParser::ListWorksheets(crafted);
        ADD_FAILURE() << "listing the worksheets did not fail";
    } catch (const SourceFileError& error) {
        EXPECT_EQ(error.what(), message);
    }
    // The reader still works afterwards.
    EXPECT_EQ(LoadGrid(Fixture, false, 2).Cell(3, 5), "laatste");
}

}  // namespace
}  // namespace brugwerk::test
