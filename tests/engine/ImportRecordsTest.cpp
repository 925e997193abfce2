/*
 * Tests the record types that import runs work with: action flags and their captions, the mapping
 * table's field access and text limits, the source grid's cell storage including texts handed over
 * by a reader, and the column letter table with its reverse lookup.
 */
#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"

#include <gtest/gtest.h>

namespace brugwerk {
namespace {

TEST(ActionFlags, OnlyTheListedActionsAreSet) {
    // As "Factuuropdrachten": add new and delete only.
    TActionFlags allowed = Actions({1, 3});
    std::vector<std::string_view> offered;
    // Codes 0 to 5 are checked so that codes around the listed ones are shown to be unset too.
    for (int action = 0; action <= 5; ++action) {
        if (allowed.For(action)) offered.push_back(ActionCaption(action));
    }
    EXPECT_EQ(offered, (std::vector<std::string_view>{"Alleen nieuwe toevoegen", "Bestaande verwijderen"}));
}

TEST(MappingTable, FieldsReadByNameAndPosition) {
    TMappingTable table;
    table.Append({"C", "Naam", 1, 2, 0, "", ""});
    table.Append({"", "Zoeknaam", 0, std::nullopt, 1, "RELATIE", "vast"});
    // Field positions are 1-based over the braced values: 2 reads the second value "Naam", 4 the
    // fourth value 2 as text, and 7 the seventh value "vast".
    EXPECT_EQ(table.FieldText(0, 2), "Naam");
    EXPECT_EQ(table.FieldText(0, 4), "2");
    EXPECT_EQ(table.FieldText(0, "SALDOVELD"), table.FieldText(0, 2));
    // An empty optional reads as empty text.
    EXPECT_EQ(table.FieldText(1, "SOURCEFILECOLINDEX"), "");
    EXPECT_EQ(table.FieldText(1, "VRIJVELDTABEL"), "RELATIE");
    EXPECT_EQ(table.FieldText(1, 7), "vast");
    // Both a row past the end and an unknown field name throw std::out_of_range rather than
    // returning empty text.
    EXPECT_THROW(table.FieldText(2, 1), std::out_of_range);
    EXPECT_THROW(table.FieldText(0, "ONBEKEND"), std::out_of_range);
}

TEST(MappingTable, AppendCutsTextsToTheirLength) {
    TMappingTable table;
    table.Append({std::string(30, 'K'), std::string(300, 'S'), 0, std::nullopt, 0,
                  std::string(25, 'T'), std::string(256, 'W')});
    // Texts are cut to their limits: KOLOM and VRIJVELDTABEL to 20, SALDOVELD and STANDAARDWAARDE
    // to 255.
    EXPECT_EQ(table.Rows[0].KOLOM.size(), 20u);
    EXPECT_EQ(table.Rows[0].SALDOVELD.size(), 255u);
    EXPECT_EQ(table.Rows[0].VRIJVELDTABEL.size(), 20u);
    EXPECT_EQ(table.Rows[0].STANDAARDWAARDE.size(), 255u);

    // Characters, not bytes: an accented text of 255 characters stays whole.
    std::string accented;
    for (int i = 0; i < 255; ++i) accented += "é";
    // A SALDOVELD of 256 accented characters loses only its last character, while a
    // STANDAARDWAARDE of exactly 255 stays whole.
    table.Append({"", accented + "é", 0, std::nullopt, 0, "", accented});
    EXPECT_EQ(table.Rows[1].SALDOVELD, accented);
    EXPECT_EQ(table.Rows[1].STANDAARDWAARDE, accented);
}

TEST(SourceGrid, CellsOutsideTheFilledAreaReadEmpty) {
    TSourceGrid grid;
    grid.SetSize(3, 2);
    grid.SetCell(2, 1, "x");
    // A write outside the grid's size is ignored rather than growing the grid.
    grid.SetCell(5, 5, "ignored");
    EXPECT_EQ(grid.Cell(2, 1), "x");
    EXPECT_EQ(grid.Cell(3, 1), "");
    EXPECT_EQ(grid.Cell(-1, 0), "");
    grid.SetSize(4, 3);   // growing keeps the text
    EXPECT_EQ(grid.Cell(2, 1), "x");
    // The second index is the row: shrinking to one row drops the text at (2, 1).
    grid.SetRowCount(1);
    EXPECT_EQ(grid.Cell(2, 1), "");
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST(SourceGrid, OverwrittenTextsDoNotPileUp) {
    TSourceGrid grid;
    grid.SetSize(2, 2);
    const std::string big(1 << 20, 'b');
    for (int i = 0; i < 64; ++i) {
        grid.SetCell(1, 1, big + std::to_string(i));
        // The grid's own text is copied out before the next write, so overwriting a cell never
        // reads from a text that has just been replaced.
        grid.SetCell(0, 1, grid.Cell(1, 1).substr(0, 3));   // a text of the grid itself
    }
    EXPECT_EQ(grid.Cell(1, 1), big + "63");
    EXPECT_EQ(grid.Cell(0, 1), "bbb");
    grid.SetCell(1, 1, "");
    EXPECT_EQ(grid.Cell(1, 1), "");
}

TEST(SourceGrid, AReaderHandsOverItsTextsWhole) {
    TSourceGrid grid;
    grid.SetSize(3, 3);
    grid.SetCell(1, 1, "weg");
    // AdoptText takes one shared buffer and clears all existing cells; PlaceCell then points a
    // cell at an offset and length within it.
    grid.AdoptText("eentweedrie");
    EXPECT_EQ(grid.Cell(1, 1), "");   // taking the texts empties the cells
    grid.PlaceCell(1, 1, 0, 3);
    grid.PlaceCell(2, 2, 3, 4);
    grid.PlaceCell(2, 1, 7, 4);
    // A normal SetCell still works alongside the cells placed in the adopted buffer.
    grid.SetCell(0, 2, "2");
    EXPECT_EQ(grid.Cell(1, 1), "een");
    EXPECT_EQ(grid.Cell(2, 2), "twee");
    EXPECT_EQ(grid.Cell(2, 1), "drie");
    EXPECT_EQ(grid.Cell(0, 2), "2");
    // Offset 10 plus length 4 goes past the 11-character buffer, so the placement throws.
    EXPECT_THROW(grid.PlaceCell(1, 2, 10, 4), std::out_of_range);
}

// 26 single letters followed by 104 pairs from AA to DZ give 130 names; index 52 is BA because 26
// singles and 26 A-pairs come before it.
TEST(ColumnLetters, HundredThirtyLettersFromAToDZ) {
    const TColumnLetters& letters = ColumnLetters();
    EXPECT_EQ(letters[0], "A");
    EXPECT_EQ(letters[25], "Z");
    EXPECT_EQ(letters[26], "AA");
    EXPECT_EQ(letters[52], "BA");
    EXPECT_EQ(letters[129], "DZ");
    EXPECT_EQ(ColumnIndex("C"), 2);
    EXPECT_EQ(ColumnIndex("DZ"), 129);
    // Names beyond DZ and lower-case names map to -1.
    EXPECT_EQ(ColumnIndex("EA"), -1);
    EXPECT_EQ(ColumnIndex("c"), -1);
}

}  // namespace
}  // namespace brugwerk
