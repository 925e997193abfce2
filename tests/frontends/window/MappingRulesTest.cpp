// The mapping rules of the window, table by table: the list for a mode and
// action, the free-field query, carrying a mapping over, the rule of
// "5. Importeren", what a run receives, the edits of a row, and a
// definition laid over the mapping.
#include "frontends/window/MappingRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace brugwerk::window {
namespace {

// A mapping row as one line of text, so that a table of rows compares and
// prints in one piece: SALDOVELD V<verplicht> F<vrijveld>[tabel] K<kolom>
// I<index or -> D<default>.
std::string Line(const TMappingRow& row) {
    // Turns a row into one line, e.g. Naam, mandatory, column B, index 1, no default gives "Naam
    // V1 F0 KB I1 D".
    std::ostringstream out;
    out << row.SALDOVELD << " V" << row.VERPLICHT << " F" << row.VRIJVELD;
    // The table name is printed only when it is set, so rows that are not free fields have no
    // brackets.
    if (!row.VRIJVELDTABEL.empty()) out << "[" << row.VRIJVELDTABEL << "]";
    out << " K" << row.KOLOM << " I";
    // No index prints "-", and an empty choice prints "-1", so the two cases stay apart in the
    // expected lines.
    if (row.SOURCEFILECOLINDEX) {
        out << *row.SOURCEFILECOLINDEX;
    } else {
        out << "-";
    }
    out << " D" << row.STANDAARDWAARDE;
    return out.str();
}

std::vector<std::string> Lines(const TMappingTable& table) {
    std::vector<std::string> lines;
    for (const TMappingRow& row : table.Rows) lines.push_back(Line(row));
    return lines;
}

// The arguments run field first, but the braces follow TMappingRow's member order, so letter and
// field are swapped there.
TMappingRow Mapped(const std::string& field, const std::string& letter, std::optional<int> index,
                   const std::string& value = "", int mandatory = 0, int free = 0, const std::string& table = "") {
    return {letter, field, mandatory, index, free, table, value};
}

// "Nummer" is mandatory when changing or deleting and offered always;
// "Naam" is mandatory when adding and offered for all but deleting;
// "Memo" is offered only when adding.
TMode Mode(std::string name, std::vector<std::string> freeFieldTables = {"RELATIE"}) {
    // Every action is allowed, and free fields come from RELATIE unless another list is given.
    TMode mode;
    mode.Name = std::move(name);
    mode.Fields = {{"Nummer", Actions({2, 3}), Actions({1, 2, 3, 4})},
                   {"Naam", Actions({1}), Actions({1, 2, 4})},
                   {"Memo", Actions({}), Actions({1})}};
    mode.Allowed = Actions({1, 2, 3, 4});
    mode.FreeFieldTables = std::move(freeFieldTables);
    return mode;
}

// Both free fields belong to RELATIE, so every mode that reads that table gets both.
const std::vector<TFreeFieldDefinition> FreeFields{{"Branche", "RELATIE"}, {"Regio", "RELATIE"}};

// One case: a name used as the test name, the mode and action, the mapping kept from before, and
// the expected lines and mandatory names.
struct ListCase {
    std::string name;
    TMode mode;
    int action;
    std::vector<TMappingRow> saved;
    std::vector<std::string> rows;
    std::vector<std::string> mandatory;
};

class MappingListTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(MappingListTable, RowsInFieldTableOrderThenFreeFieldsThenTheSavedValues) {
    const ListCase& c = GetParam();
    // The field table's order is kept, and the free fields are appended after it.
    const TMappingList list = BuildMappingList(c.mode, c.action, FreeFields, c.saved);
    EXPECT_EQ(Lines(list.Mapping), c.rows);
    EXPECT_EQ(list.MandatoryFields, c.mandatory);
}

// Traced: action 2 drops Memo, which is offered only when adding, and makes Nummer mandatory;
// action 3 keeps Nummer alone and has no free fields; action 4 has no mandatory field; a mode
// without tables has no free fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, MappingListTable,
    ::testing::Values(
        ListCase{"Toevoegen", Mode("Relaties"), 1, {},
                 {"Nummer V0 F0 K I- D", "Naam V1 F0 K I- D", "Memo V0 F0 K I- D",
                  "Branche V0 F1[RELATIE] K I- D", "Regio V0 F1[RELATIE] K I- D"},
                 {"Naam"}},
        ListCase{"Wijzigen", Mode("Relaties"), 2, {},
                 {"Nummer V1 F0 K I- D", "Naam V0 F0 K I- D", "Branche V0 F1[RELATIE] K I- D",
                  "Regio V0 F1[RELATIE] K I- D"},
                 {"Nummer"}},
        ListCase{"VerwijderenZonderVrijeVelden", Mode("Relaties"), 3, {}, {"Nummer V1 F0 K I- D"}, {"Nummer"}},
        ListCase{"ToevoegenWijzigen", Mode("Relaties"), 4, {},
                 {"Nummer V0 F0 K I- D", "Naam V0 F0 K I- D", "Branche V0 F1[RELATIE] K I- D",
                  "Regio V0 F1[RELATIE] K I- D"},
                 {}},
        ListCase{"ModeZonderVrijeVelden", Mode("Codes", {}), 1, {},
                 {"Nummer V0 F0 K I- D", "Naam V1 F0 K I- D", "Memo V0 F0 K I- D"}, {"Naam"}},
        // The saved rows lend all seven values to the rows of the same name,
        // their "Verplicht" mark included; rows the new list lacks are gone.
        ListCase{"OpgeslagenKoppelingBlijft", Mode("Relaties"), 2,
                 {Mapped("Naam", "B", 1, "", 1), Mapped("Memo", "C", 2), Mapped("Regio", "", std::nullopt, "Noord", 0, 1,
                                                                              "RELATIE")},
                 {"Nummer V1 F0 K I- D", "Naam V1 F0 KB I1 D", "Branche V0 F1[RELATIE] K I- D",
                  "Regio V0 F1[RELATIE] K I- DNoord"},
                 {"Nummer"}},
        // Names are matched exactly.
        ListCase{"NaamExact", Mode("Relaties"), 1, {Mapped("naam", "B", 1)},
                 {"Nummer V0 F0 K I- D", "Naam V1 F0 K I- D", "Memo V0 F0 K I- D",
                  "Branche V0 F1[RELATIE] K I- D", "Regio V0 F1[RELATIE] K I- D"},
                 {"Naam"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// A row is kept if it has an index, even -1, or a default: Memo has neither and is the only row
// left out.
TEST(MappingRules, OnlyRowsWithAColumnIndexOrADefaultAreSaved) {
    TMappingTable table;
    table.Append(Mapped("Nummer", "A", 0));
    table.Append(Mapped("Naam", "", -1));
    table.Append(Mapped("Memo", "", std::nullopt));
    table.Append(Mapped("Stad", "", std::nullopt, "Utrecht"));
    std::vector<std::string> saved;
    for (const TMappingRow& row : SavedMapping(table)) saved.push_back(Line(row));
    EXPECT_EQ(saved, (std::vector<std::string>{"Nummer V0 F0 KA I0 D", "Naam V0 F0 K I-1 D", "Stad V0 F0 K I- DUtrecht"}));
}

// The tables are quoted in an IN list, and a quote inside a name is doubled, so O'NEIL becomes
// 'O''NEIL'.
TEST(MappingRules, FreeFieldQueryPerMode) {
    const struct {
        TMode mode;
        std::string sql;
    } cases[] = {
        {Mode("Relaties"), "SELECT NAAM, TABLENAME FROM VELDENDEFINITIES WHERE TABLENAME IN ('RELATIE')"},
        {Mode("Debiteuren", {"REL_DEB", "RELATIE"}),
         "SELECT NAAM, TABLENAME FROM VELDENDEFINITIES WHERE TABLENAME IN ('REL_DEB','RELATIE')"},
        {Mode("Factuuropdrachten", {"REL_DEB"}),
         "SELECT NAAM, TABLENAME FROM VELDENDEFINITIES WHERE TABLENAME IN ('REL_DEB') AND GEBRUIK_FACTUUROPD = 'J'"},
        {Mode("Factuuropdrachten meerdere regels", {"REL_DEB"}),
         "SELECT NAAM, TABLENAME FROM VELDENDEFINITIES WHERE TABLENAME IN ('REL_DEB') AND GEBRUIK_FACTUUROPD = 'J'"},
        {Mode("factuuropdrachten", {"REL_DEB"}),
         "SELECT NAAM, TABLENAME FROM VELDENDEFINITIES WHERE TABLENAME IN ('REL_DEB')"},
        {Mode("Vreemd", {"O'NEIL"}), "SELECT NAAM, TABLENAME FROM VELDENDEFINITIES WHERE TABLENAME IN ('O''NEIL')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.Name);
        EXPECT_EQ(FreeFieldQuery(c.mode), c.sql);
    }
    // Free fields are wanted for actions 1 and 4 but not for 3, and never for a mode without
    // tables.
    EXPECT_TRUE(WantsFreeFields(Mode("Relaties"), 1));
    EXPECT_TRUE(WantsFreeFields(Mode("Relaties"), 4));
    EXPECT_FALSE(WantsFreeFields(Mode("Relaties"), 3));
    EXPECT_FALSE(WantsFreeFields(Mode("Codes", {}), 1));
}

// Every mandatory row needs an index of 0 or more or a non-empty default; -1 counts as no column,
// even when a letter such as ZZ is present, and an empty table passes.
TEST(MappingRules, ImportButtonRule) {
    const struct {
        std::string name;
        std::vector<TMappingRow> rows;
        bool allowed;
    } cases[] = {
        {"leeg", {}, true},
        {"verplicht met kolom", {Mapped("Naam", "A", 0, "", 1)}, true},
        {"verplicht met standaardwaarde", {Mapped("Naam", "", std::nullopt, "X", 1)}, true},
        {"verplicht zonder iets", {Mapped("Naam", "", std::nullopt, "", 1)}, false},
        {"verplicht met lege keuze", {Mapped("Naam", "", -1, "", 1)}, false},
        {"verplicht met onbekende letter", {Mapped("Naam", "ZZ", -1, "", 1)}, false},
        {"verplicht met lege keuze en standaardwaarde", {Mapped("Naam", "", -1, "X", 1)}, true},
        {"niet verplicht en leeg", {Mapped("Memo", "", std::nullopt, "", 0)}, true},
        {"een van twee verplichte leeg",
         {Mapped("Naam", "A", 0, "", 1), Mapped("Nummer", "", std::nullopt, "", 1)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMappingTable table;
        for (const TMappingRow& row : c.rows) table.Append(row);
        EXPECT_EQ(MandatoryFieldsMapped(table), c.allowed);
    }
}

// Only rows with a real column or a default reach the run: Naam (-1) and Memo drop out, and so
// does Regio, which is free but has no default.
TEST(MappingRules, TheRunGetsTheMappedRowsAndEveryFreeField) {
    TMappingTable table;
    table.Append(Mapped("Nummer", "A", 0));
    table.Append(Mapped("Naam", "", -1));
    table.Append(Mapped("Memo", "", std::nullopt));
    table.Append(Mapped("Branche", "", std::nullopt, "Bouw", 0, 1, "RELATIE"));
    table.Append(Mapped("Regio", "", std::nullopt, "", 0, 1, "RELATIE"));
    table.Append(Mapped("Stad", "C", 2, "Utrecht"));
    EXPECT_EQ(Lines(ImportMapping(table)),
              (std::vector<std::string>{"Nummer V0 F0 KA I0 D", "Branche V0 F1[RELATIE] K I- DBouw",
                                        "Stad V0 F0 KC I2 DUtrecht"}));
    // The free-field list includes every free row, with or without a value, so Regio is in it
    // although the run gets no value for it.
    EXPECT_EQ(MappedFreeFields(table), (std::vector<TVrijVeld>{{"Branche", "RELATIE"}, {"Regio", "RELATIE"}}));
}

// Choosing a column sets the letter and its index and clears the default; entering a default
// clears only the letter and keeps the index.
TEST(MappingRules, EditsOfARow) {
    const struct {
        std::string name;
        TMappingRow before;
        bool column;   // choosing a column, else entering a default value
        std::string value;
        std::string after;
    } cases[] = {
        {"kolom gekozen", Mapped("Naam", "", std::nullopt), true, "C", "Naam V0 F0 KC I2 D"},
        {"kolom wist standaardwaarde", Mapped("Naam", "", std::nullopt, "X"), true, "B", "Naam V0 F0 KB I1 D"},
        {"lege keuze", Mapped("Naam", "B", 1), true, "", "Naam V0 F0 K I-1 D"},
        {"lege keuze laat standaardwaarde", Mapped("Naam", "", std::nullopt, "X"), true, "", "Naam V0 F0 K I-1 DX"},
        {"laatste letter", Mapped("Naam", "", std::nullopt), true, "DZ", "Naam V0 F0 KDZ I129 D"},
        {"standaardwaarde wist kolomletter, index blijft", Mapped("Naam", "B", 1), false, "X", "Naam V0 F0 K I1 DX"},
        {"lege standaardwaarde bij kolom", Mapped("Naam", "B", 1), false, "", "Naam V0 F0 KB I1 D"},
        {"lege standaardwaarde zonder kolomletter vergeet de index", Mapped("Naam", "", 1, "X"), false, "",
         "Naam V0 F0 K I- D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMappingRow row = c.before;
        if (c.column) {
            ChooseSourceColumn(row, c.value);
        } else {
            EnterDefaultValue(row, c.value);
        }
        EXPECT_EQ(Line(row), c.after);
    }
}

// A definition row overwrites the row of the same name: column, mandatory mark, free-field table
// and default; rows it does not name keep their values, and names the table lacks are ignored.
TEST(MappingRules, ADefinitionLaidOverTheMapping) {
    TMappingTable table;
    table.Append(Mapped("Nummer", "", std::nullopt, "", 1));
    table.Append(Mapped("Naam", "B", 1));
    table.Append(Mapped("Memo", "D", 3));
    table.Append(Mapped("Branche", "", std::nullopt, "", 0, 1, "RELATIE"));
    const std::vector<TImportDefinitieRegel> rows{
        {"Nummer", "C", 0, 0, "", ""},
        {"Naam", "", 1, 0, "", "Vast"},
        {"Branche", "ZZ", 0, 1, "REL_DEB", ""},
        {"Onbekend", "A", 1, 0, "", ""},
    };
    // Nummer loses its mandatory mark and takes C as 2; Naam gets the mark, loses its column and
    // takes "Vast"; ZZ gives Branche -1 and its table becomes REL_DEB.
    ApplyDefinitionRows(rows, table);
    EXPECT_EQ(Lines(table), (std::vector<std::string>{"Nummer V0 F0 KC I2 D", "Naam V1 F0 K I- DVast",
                                                      "Memo V0 F0 KD I3 D", "Branche V0 F1[REL_DEB] KZZ I-1 D"}));
    // Only indices of 0 or more are marked: Nummer's 2 and Memo's 3, not Branche's -1.
    EXPECT_EQ(MarkedColumns(table), (std::set<int>{2, 3}));
}

}  // namespace
}  // namespace brugwerk::window
