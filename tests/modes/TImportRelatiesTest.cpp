/*
 * Tests the relation import mode by running it over an in-memory grid and checking the log and the
 * RELATIE table. Run builds a RunData whose first source row is the header and maps each field to
 * its column by position. It then sets the action, the first data row, the log and the mapped free
 * fields, and hands everything to TImportManager::RunImport. Failures keeps only the "Fout:" lines
 * and the "Melding: Aantal" summary. Tests that run twice clear console in between so that only
 * the second run's lines are checked. Actions 1 to 4 are add, change, delete and add-or-change,
 * going by the counts each test expects.
 */
#include "db/Database.h"
#include "engine/ImportManager.h"
#include "engine/LogManager.h"
#include "modes/TImportRelaties.h"
#include "support/RunData.h"
#include "support/RunHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Rows = std::vector<std::vector<std::string>>;

// Runs the mode over a grid whose first row names the fields (as a source
// file's header row would) and whose further rows are the data rows, so data
// row i is source row i + 2.
class Relaties : public ::testing::Test, protected test::RunHarness {
protected:
    // Each test owns one mode instance, reused by every Run in that test.
    TImportRelaties mode;

    // freeFields defaults to none, so only the free-field test maps any.
    void Run(int action, const std::vector<std::string>& fields, const Rows& rows,
             const std::vector<TVrijVeld>& freeFields = {}) {
        test::RunData run({});
        // The header row takes source row 1, so data rows start at row 2.
        run.AddSourceRow(fields);
        for (const auto& row : rows) run.AddSourceRow(row);
        // Field c is read from column c, so the field order and the cell order of every row must
        // match.
        for (std::size_t c = 0; c < fields.size(); ++c) run.MapColumn(fields[c], static_cast<int>(c));
        run.Data().Action = static_cast<std::uint8_t>(action);
        // Starting at row 2 skips the header row, and it is why the first data row is reported as
        // "Regel 2".
        run.Data().FirstRow = 2;
        run.Data().Log = &log;
        run.Data().MappedFreeFields = freeFields;
        TImportManager::RunImport(run.Data(), &mode);
    }

    // The run's lines between the version line and the summary, and the summary.
    std::vector<std::string> Failures() const {
        std::vector<std::string> lines;
        for (const std::string& line : Lines()) {
            // rfind with position 0 tests for a prefix only, so lines that merely contain these
            // words elsewhere are not kept.
            if (line.rfind("Fout:", 0) == 0 || line.rfind("Melding: Aantal", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    // columns is spliced into the SQL as given. Ordering by CDRELATIE puts the rows in number
    // order.
    Rows Organisations(const std::string& columns) const {
        return saldo.Select("SELECT " + columns + " FROM RELATIE ORDER BY CDRELATIE");
    }
};

// The second row has no number and is numbered 11 after 10. Its Stad of only blanks is not set,
// and the row is still added.
TEST_F(Relaties, AddsOrganisationsAndReadsThemBack) {
    Run(1, {"Organisatienr.", "Naam", "Zoeknaam", "Land", "Taal", "Stad", "KvK datum", "E-mail"},
        {{"10", "Jansen BV", "JANSEN", "NL", "NL", "Utrecht", "31-12-2013", "info@jansen.nl"},
         {"", "Pieters", "PIETERS", "", "", "  ", "", ""},
         {"12", "  Smit  ", "SMIT", "BE", "EN", "Gent", "", ""}});
    EXPECT_THAT(Failures(), ElementsAre("Melding: Aantal nieuw: 3, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                        "aantal mislukt: 0"));
    Rows stored = Organisations("CDRELATIE, NAAM, ZOEKNAAM, CDLAND, CDTAAL, PLAATS, EMAIL");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_THAT(stored[0], ElementsAre("10", "Jansen BV", "JANSEN", "NL", "NL", "Utrecht", "info@jansen.nl"));
    // An empty number on add: the server numbers the organisation; a column of
    // blanks is not set.
    EXPECT_THAT(stored[1], ElementsAre("11", "Pieters", "PIETERS", "", "", "", ""));
    // A value with surrounding blanks is passed with them.
    EXPECT_EQ(stored[2][1], "  Smit  ");
    // The KvK date given as 31-12-2013 is stored; only its presence is checked here.
    EXPECT_NE(saldo.SelectOne("SELECT KVKDATUM FROM RELATIE WHERE CDRELATIE = 10"), "");
}

// Each row fails for its own reason and does not stop the rows after it. The unknown land and
// language are caught by the mode, the missing search name by the server's norm, and the slashed
// date as an invalid value. Only number 5 is stored.
TEST_F(Relaties, RowsThatCannotBeStoredFailWithTheirReason) {
    Run(1, {"Organisatienr.", "Naam", "Zoeknaam", "Land", "Taal", "KvK datum"},
        {{"1", "Onbekend land", "A", "XX", "", ""},
         {"2", "Onbekende taal", "B", "NL", "QQ", ""},
         {"3", "Zonder zoeknaam", "", "", "", ""},
         {"4", "Foute datum", "D", "", "", "31/12/2013"},
         {"5", "Goed", "E", "", "", ""}});
    auto failures = Failures();
    ASSERT_EQ(failures.size(), 5u);
    EXPECT_EQ(failures[0], "Fout: Regel 2: Land (XX) niet gevonden.");
    EXPECT_EQ(failures[1], "Fout: Regel 3: Taal (QQ) niet gevonden.");
    EXPECT_THAT(failures[2], HasSubstr("Fout: Regel 4: De relatie voldoet niet aan de norm: "));
    EXPECT_EQ(failures[3], "Fout: Regel 5: Er staat een ongeldige waarde in veld: KvK datum");
    EXPECT_EQ(failures[4], "Melding: Aantal nieuw: 1, aantal gewijzigd: 0, aantal verwijderd: 0, "
                           "aantal mislukt: 4");
    EXPECT_THAT(Organisations("CDRELATIE"), ElementsAre(ElementsAre("5")));
}

// On change (2) and delete (3), "abc" is reported as not found, like the absent 999, rather than
// as an invalid value.
TEST_F(Relaties, ANumberThatIsNotAWholeNumberIsNotFoundWhenChangingOrDeleting) {
    for (int action : {2, 3}) {
        // Clears the captured output, so Failures sees only this action's run.
        console.str("");
        Run(action, {"Organisatienr.", "Naam"}, {{"abc", "X"}, {"999", "Y"}});
        EXPECT_THAT(Failures(), ElementsAre("Fout: Regel 2: Organisatienr. (abc) niet gevonden.",
                                            "Fout: Regel 3: Organisatienr. (999) niet gevonden.",
                                            "Melding: Aantal nieuw: 0, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                            "aantal mislukt: 2"))
            << "action " << action;
    }
}

// Add-or-change changes 20 and adds 21. Stad was not mapped in the second run, so 20 keeps Delft.
TEST_F(Relaties, AddOrChangeAddsNewAndChangesExisting) {
    Run(1, {"Organisatienr.", "Naam", "Zoeknaam", "Stad"}, {{"20", "Oud", "OUD", "Delft"}});
    console.str("");
    Run(4, {"Organisatienr.", "Naam", "Zoeknaam"}, {{"20", "Nieuw", "NIEUW"}, {"21", "Ander", "ANDER"}});
    EXPECT_THAT(Failures(), ElementsAre("Melding: Aantal nieuw: 1, aantal gewijzigd: 1, aantal verwijderd: 0, "
                                        "aantal mislukt: 0"));
    // The change sets the mapped columns and keeps the others.
    EXPECT_THAT(Organisations("CDRELATIE, NAAM, PLAATS"),
                ElementsAre(ElementsAre("20", "Nieuw", "Delft"), ElementsAre("21", "Ander", "")));
}

TEST_F(Relaties, DeletingAnOrganisationOthersDependOnChangesNothing) {
    Run(1, {"Organisatienr.", "Naam", "Zoeknaam"}, {{"30", "Los", "LOS"}, {"31", "Klant", "KLANT"}});
    // A debtor row pointing at relation 31 is inserted directly, so 31 has a dependant.
    saldo.Execute("INSERT INTO REL_DEB (CDDEBITEUR, CDRELATIE) VALUES ('D31', 31)");
    console.str("");
    // Relation 30 is deleted. Relation 31 fails on row 3 with the dependency message and stays
    // stored.
    Run(3, {"Organisatienr."}, {{"30"}, {"31"}});
    EXPECT_THAT(Failures(),
                ElementsAre("Fout: Regel 3: Relatie (31) kan niet verwijderd worden, omdat er nog afhankelijkheden "
                            "aanwezig zijn in Saldo. Verwijder deze eerst en probeer het dan opnieuw.",
                            "Melding: Aantal nieuw: 0, aantal gewijzigd: 0, aantal verwijderd: 1, "
                            "aantal mislukt: 1"));
    EXPECT_THAT(Organisations("CDRELATIE, NAAM"), ElementsAre(ElementsAre("31", "Klant")));
}

// Regio has length 10, so "Een veel te lange regio" fails row 3, and "geen datum" fails the date
// field Klantsinds on row 4. Korting belongs to REL_DEB, which is not among the mode's free-field
// tables. Its "x" does not fail row 2.
TEST_F(Relaties, FreeFieldsOfTheRelationTableAreWritten) {
    saldo.DefineFreeField("RELATIE", "Regio", saldo::server::FreeFieldType::Text, 10);
    saldo.DefineFreeField("RELATIE", "Klantsinds", saldo::server::FreeFieldType::Date);
    saldo.DefineFreeField("REL_DEB", "Korting", saldo::server::FreeFieldType::Text, 10);
    const std::vector<TVrijVeld> freeFields{
        {"Regio", "RELATIE"}, {"Klantsinds", "RELATIE"}, {"Korting", "REL_DEB"}};
    Run(1, {"Organisatienr.", "Zoeknaam", "Regio", "Klantsinds", "Korting"},
        {{"40", "A", "Noord", "", "x"},
         {"41", "B", "Een veel te lange regio", "", ""},
         {"42", "C", "Zuid", "geen datum", ""}},
        freeFields);
    EXPECT_THAT(Failures(),
                ElementsAre("Fout: Regel 3: Er is een ongeldige waarde opgegeven voor het vrije veld Regio",
                            "Fout: Regel 4: Er is een ongeldige waarde opgegeven voor het vrije veld Klantsinds",
                            "Melding: Aantal nieuw: 1, aantal gewijzigd: 0, aantal verwijderd: 0, "
                            "aantal mislukt: 2"));
    EXPECT_THAT(Organisations("CDRELATIE, VVREGIO"), ElementsAre(ElementsAre("40", "Noord")));
}

// Every field of the mode, its cell and the stored column it must land in.
struct FieldCase {
    std::string field, cell, column, stored;
};

// The static list is built once. Its order must match the registration, which the next test checks
// index by index.
const std::vector<FieldCase>& EveryField() {
    static const std::vector<FieldCase> cases = {
        {"BTW veriificatiedatum", "15-03-2021", "BTWVERIFICATIEDATUM", "2021-03-15"},
        {"BTW-nummer", "NL001234567B01", "BTWNUMMER", "NL001234567B01"},
        {"E-mail", "post@voorbeeld.nl", "EMAIL", "post@voorbeeld.nl"},
        {"Fax", "030-1234568", "FAX", "030-1234568"},
        {"Homepage", "www.voorbeeld.nl", "HOMEPAGE", "www.voorbeeld.nl"},
        {"KvK datum", "01-02-2003", "KVKDATUM", "2003-02-01"},
        {"KvK registratie nr.", "30123456", "KVKNUMMER", "30123456"},
        {"Kvk stad", "Utrecht", "KVKPLAATS", "Utrecht"},
        {"Land", "be", "CDLAND", "BE"},
        {"Mobiel", "06-12345678", "MOBIEL", "06-12345678"},
        {"Naam", "Voorbeeld & Co", "NAAM", "Voorbeeld & Co"},
        {"Naam/straat", "T.a.v. inkoop", "NAAMSTRAAT", "T.a.v. inkoop"},
        {"Organisatienr.", "77", "CDRELATIE", "77"},
        {"Postcode", "3511 AB", "POSTCODE", "3511 AB"},
        {"Stad", "Zeist", "PLAATS", "Zeist"},
        {"Straat", "Dorpsstraat 1", "STRAAT", "Dorpsstraat 1"},
        {"Taal", "EN", "CDTAAL", "EN"},
        {"Telefoon", "030-1234567", "TELEFOON", "030-1234567"},
        {"Zoeknaam", "VOORBEELD", "ZOEKNAAM", "VOORBEELD"},
    };
    return cases;
}

// Index 12 is Organisatienr.: mandatory for change and delete and offered for all four actions.
// Index 18 is Zoeknaam, mandatory on add. Index 0, the first date field, is offered for every
// action but delete.
TEST_F(Relaties, RegistersItsNineteenFieldsInOrder) {
    const TMode mode = TImportRelaties::Registration(nullptr);
    ASSERT_EQ(mode.Fields.size(), EveryField().size());
    for (std::size_t i = 0; i < mode.Fields.size(); ++i) EXPECT_EQ(mode.Fields[i].Name, EveryField()[i].field);
    EXPECT_EQ(mode.Fields[12].Mandatory, Actions({2, 3}));
    EXPECT_EQ(mode.Fields[12].Offered, Actions({1, 2, 3, 4}));
    EXPECT_EQ(mode.Fields[18].Mandatory, Actions({1}));
    EXPECT_EQ(mode.Fields[0].Offered, Actions({1, 2, 4}));
    EXPECT_EQ(mode.Allowed, Actions({1, 2, 3, 4}));
    EXPECT_THAT(mode.FreeFieldTables, ElementsAre("RELATIE"));
}

// One add row carries every field; each is then read back from its own column of relation 77.
TEST_F(Relaties, EveryFieldIsStoredWhereItBelongsOnAddAndOnChange) {
    std::vector<std::string> fields, cells, changed;
    for (const FieldCase& c : EveryField()) {
        fields.push_back(c.field);
        cells.push_back(c.cell);
    }
    Run(1, fields, {cells});
    ASSERT_THAT(Failures(), ElementsAre("Melding: Aantal nieuw: 1, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                        "aantal mislukt: 0"));
    for (const FieldCase& c : EveryField()) {
        SCOPED_TRACE(c.field);
        std::string stored = saldo.SelectOne("SELECT " + c.column + " FROM RELATIE WHERE CDRELATIE = 77");
        // Date columns come back with a time part, so only the first ten characters, the date, are
        // compared.
        if (c.column.find("DATUM") != std::string::npos) stored = stored.substr(0, 10);
        EXPECT_EQ(stored, c.stored);
    }
    // A change writes every mapped field again; the number stays the key.
    for (const FieldCase& c : EveryField()) {
        // The key stays the same, and Land, Taal and both date fields (their names contain
        // "datum") keep their valid values. Every other cell gets "2" appended, for example
        // "030-1234567" becomes "030-12345672".
        changed.push_back(c.field == "Organisatienr." || c.field == "Land" || c.field == "Taal" || c.field.find("datum") != std::string::npos
                              ? c.cell
                              : c.cell + "2");
    }
    console.str("");
    Run(2, fields, {changed});
    ASSERT_THAT(Failures(), ElementsAre("Melding: Aantal nieuw: 0, aantal gewijzigd: 1, aantal verwijderd: 0, "
                                        "aantal mislukt: 0"));
    // One row remains and it carries the changed text values, so the change wrote each mapped
    // field.
    EXPECT_EQ(saldo.Select("SELECT NAAM, ZOEKNAAM, TELEFOON, STRAAT FROM RELATIE"),
              Rows({{"Voorbeeld & Co2", "VOORBEELD2", "030-12345672", "Dorpsstraat 12"}}));
}

}  // namespace
}  // namespace brugwerk
