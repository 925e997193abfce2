/*
 * Tests how TFileParser reads delimited text files into a TSourceGrid, writing each file into a
 * TempFolder and checking it through the support helpers LoadGrid, LoadError and GridRow. The grid
 * keeps row 0 for column letters and column 0 for row numbers, so data starts at cell (1, 1). The
 * cases cover the column count set by the mode's fields, dropped empty columns and delimiter
 * codes. They also cover quoting, encodings with their warnings, refusals of broken quoting,
 * removed control characters and the limit on total text.
 */
#include "SourceTestSupport.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A record of `count` values "w1" .. "wN" joined by `delimiter`.
std::string Record(int count, char delimiter) {
    // For example, Record(3, ';') gives "w1;w2;w3\r\n".
    std::string line;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) line += delimiter;
        line += "w" + std::to_string(i);
    }
    return line + "\r\n";
}

// Each file holds two identical records. The grid gets the expected column count plus the
// row-number column, and three rows: the letters row and the two records. Cell (0, 2) holds the
// row number "2".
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
        // The header cell of column n holds ColumnLetters()[n - 1]; for example, column 7 holds
        // the seventh letter entry.
        EXPECT_EQ(grid.Cell(c.expectedColumns, 0), ColumnLetters()[static_cast<std::size_t>(c.expectedColumns) - 1]);
        EXPECT_EQ(grid.Cell(0, 2), "2");
    }
}

// Columns A to E hold a / "" / c / "" / "" and "" / "" / "" / d / "". Only E, empty at the end of
// both records, is dropped. B stays, since a column after it holds a value. The columns
// out-parameter receives the letters of the kept columns.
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

    // An empty file still yields the letters row and a single column "A": one row and two columns
    // in all.
    WriteFile(folder.File("niets.csv"), "");
    TSourceGrid empty = LoadGrid(folder.File("niets.csv"), false, 1, 19);
    EXPECT_EQ(empty.RowCount(), 1);
    EXPECT_EQ(empty.ColCount(), 2);
    EXPECT_EQ(empty.Cell(1, 0), "A");
}

// Code 1 splits on ';', code 2 on ',' and code 3 on a tab. Code 0 splits this line the same way as
// code 3. A mode of five fields does not limit the columns.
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

// Quoted values keep delimiters and CRLF, and a doubled quote becomes one quote. Blanks around an
// unquoted value stay, and "" is an empty value. A last line without a line end is still a record.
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

// The same text is written in three byte forms. A BOM is skipped, and bytes that are not UTF-8 are
// read as Windows-1252, where 0xE9 is é and 0x80 is €.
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

// Loads a text file of two columns and returns its grid and warnings.
TSourceGrid LoadWithWarnings(const std::string& path, std::vector<TSourceWarning>& warnings) {
    // Passes no column list and no progress bar, uses the default TReadLimits and collects
    // warnings into the caller's vector.
    TSourceGrid grid;
    TFileParser::LoadFile(grid, path, false, 1, ModeWithFields(2), ColumnLetters(), nullptr, nullptr, {},
                          TReadLimits(), &warnings);
    return grid;
}

TEST(CsvReader, AStrayByteIsReadAsWindows1252AndTheRestStaysUtf8) {
    TempFolder folder;
    const std::string file = folder.File("gemengd.csv");
    // Row 2 has a lone 0xDF in an otherwise UTF-8 file. Row 3 has 0xE9 followed by a valid UTF-8
    // é. Only the stray bytes are read as Windows-1252, and only the first offending row gets a
    // warning.
    WriteFile(file, "Caf\xC3\xA9;\xE2\x82\xAC 5\nCaf\xC3\xA9;Stra\xDF" "e\nx;\xE9\xC3\xA9\n");
    std::vector<TSourceWarning> warnings;
    TSourceGrid grid = LoadWithWarnings(file, warnings);
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("Café", "€ 5"));
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("Café", "Straße"));
    EXPECT_THAT(GridRow(grid, 3), ElementsAre("x", "éé"));
    ASSERT_EQ(warnings.size(), 1u);   // the first such row only
    EXPECT_EQ(warnings[0].Row, 2);
    EXPECT_EQ(warnings[0].Text, "Het tekstbestand '" + file +
                                    "' bevat tekens die geen UTF-8 zijn (het eerst in deze regel); die tekens zijn "
                                    "gelezen als Windows-1252.");

    // A file that is valid UTF-8 throughout gives no warning.
    WriteFile(file, "Caf\xC3\xA9;x\n");
    warnings.clear();
    LoadWithWarnings(file, warnings);
    EXPECT_THAT(warnings, IsEmpty());
}

// An unclosed quote, or text after a closing quote, refuses the whole file. The message names the
// record in which the quoted value began. In the third case the two blank lines are no records, so
// the bad value is reported in row 1.
TEST(CsvReader, BrokenQuotingRefusesTheFileNamingTheRow) {
    TempFolder folder;
    const std::string file = folder.File("aanhalingsteken.csv");
    std::string goodRows;
    for (int i = 3; i <= 10; ++i) goodRows += "R" + std::to_string(i) + ";Naam " + std::to_string(i) + "\n";
    const struct {
        std::string Bytes;
        std::string Message;
    } cases[] = {
        // Never closed: the eight rows after it would be one value.
        {"Zoeknaam;Naam\nR2;\"Jansen\n" + goodRows,
         "Het tekstbestand '" + file + "' kan niet gelezen worden: het aanhalingsteken waarmee een waarde in "
         "regel 2 begint, wordt nergens gesloten."},
        // Closed by the quote of a later row, with text after it.
        {"Zoeknaam;Naam\nR2;\"Jansen\n" + goodRows + "R11;\"Pietersen\"\n",
         "Het tekstbestand '" + file + "' kan niet gelezen worden: in regel 2 volgt op een waarde tussen "
         "aanhalingstekens geen scheidingsteken of regeleinde."},
        {"\n\nR1;\"a\"b\n",
         "Het tekstbestand '" + file + "' kan niet gelezen worden: in regel 1 volgt op een waarde tussen "
         "aanhalingstekens geen scheidingsteken of regeleinde."},
    };
    for (const auto& c : cases) {
        WriteFile(file, c.Bytes);
        EXPECT_EQ(LoadError(file), c.Message);
    }
}

// A quote that does not begin a value is an ordinary character, so buis 12" and x"y" keep theirs.
// A value that is just "" is empty.
TEST(CsvReader, AQuoteInsideAValueIsAnOrdinaryCharacter) {
    TempFolder folder;
    WriteFile(folder.File("duim.csv"), "buis 12\";x\"y\"\n\"a\";\"\"\n");
    TSourceGrid grid = LoadGrid(folder.File("duim.csv"), false, 1, 2);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("buis 12\"", "x\"y\""));
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("a", ""));
}

TEST(CsvReader, ControlCharactersOtherThanTabAndLineBreaksAreRemoved) {
    TempFolder folder;
    // The length of 18 is passed explicitly so that the embedded NUL bytes are written. NUL, ESC
    // and 0x01 are removed, while a tab and CRLF inside quotes stay.
    WriteFile(folder.File("nul.csv"), std::string("a\0b;\"c\x1B\td\r\ne\"\n\0;\x01\n", 18));
    TSourceGrid grid = LoadGrid(folder.File("nul.csv"), false, 1, 2);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("ab", "c\td\r\ne"));
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("", ""));
}

// The two values hold 6000 characters together, past MaxText of 5000, so loading fails with this
// message.
TEST(CsvReader, TextPastTheLimitIsRefused) {
    TempFolder folder;
    WriteFile(folder.File("veel.csv"), std::string(3000, 'x') + ";" + std::string(3000, 'y') + "\n");
    TReadLimits limits;
    limits.MaxText = 5000;
    EXPECT_EQ(LoadError(folder.File("veel.csv"), 1, limits),
              "Het bestand '" + folder.File("veel.csv") +
                  "' is te groot om in te lezen: de cellen bevatten samen meer dan 1 MB tekst.");
}

}  // namespace
}  // namespace brugwerk::test
