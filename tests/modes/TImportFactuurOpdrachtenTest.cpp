/*
 * Runs the single-row invoice-order mode, where each source row is one order. Its header fields
 * and up to three line groups, "Regel 1" to "Regel 3", become an OPDRACHT record and its
 * OPDRACHTREGEL lines. Adding runs under action 1 and deleting under action 3. The tests cover the
 * registration's field list, which groups turn into lines, the defaults for date and type, the
 * column each field lands in, lookup failures and server refusals, article free fields and
 * deletion. Failure lines are matched against the fixture's Failed and Summary texts, with data
 * row i at source row i + 2.
 */
#include "modes/OrderColumns.h"
#include "modes/TImportFactuurOpdrachten.h"
#include "OrderModeFixture.h"

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using test::Rows;

class FactuurOpdrachten : public test::OrderModeFixture {
protected:
    TImportFactuurOpdrachten mode;

    void Run(int action, const std::vector<std::string>& fields, const Rows& rows,
             const std::vector<TVrijVeld>& freeFields = {}) {
        // The action is passed through, so the same fixture can run adds, deletes and the actions
        // the registration does not allow.
        OrderModeFixture::Run(mode, TImportFactuurOpdrachten::Registration(nullptr), action, fields, rows, freeFields);
    }

    // This overload hides the harness's Lines() in this class only. Failures is defined in the
    // base, so it still reads the run's log lines.
    Rows Lines(const std::string& columns) const {
        return saldo.Select("SELECT " + columns + " FROM OPDRACHTREGEL ORDER BY CDOPDRACHT, VOLGNR");
    }
};

TEST_F(FactuurOpdrachten, RegistersItsSeventyEightFieldsInOrder) {
    const TMode registration = TImportFactuurOpdrachten::Registration(nullptr);
    EXPECT_EQ(registration.Name, "Factuuropdrachten");
    EXPECT_EQ(registration.Allowed, Actions({1, 3}));
    EXPECT_THAT(registration.FreeFieldTables, ElementsAre("ARTIKEL"));
    const std::vector<std::string> header = {
        "Afleveradres", "Behandeld door", "Betalingsconditie", "BTW-berekenen", "BTW-scenario", "Debiteur contactpersoon",
        "Debiteurnummer", "Dossier", "Factuuradres", "Geblokkeerd", "Goedgekeurd door", "Korting", "Kostenplaats",
        "Leveringsconditie", "Opdrachtdatum", "Opdrachtnummer", "Opdrachttype", "Referentie"};
    const std::vector<std::string> suffixes = {
        "aantal backorder", "aantal besteld", "aantal geleverd", "aantal leveren", "artikelnummer", "bedrag",
        "bedrag automatisch berekenen", "BTW-code", "eenheid", "grootboekrekening", "korting automatisch berekenen",
        "kortingspercentage", "kortingsrekening", "leveringsdatum", "magazijn", "omschrijving",
        "omschrijving weergeven op magazijnbon", "prijs", "prijs automatisch berekenen"};
    std::vector<std::string> expected = header;
    for (const std::string group : {"1", "2", "3"}) {
        for (const std::string& suffix : suffixes) expected.push_back("Regel " + group + " " + suffix);
    }
    for (const std::string field : {"Valuta", "Vertegenwoordiger", "Verzamelcode"}) expected.push_back(field);
    // The count works out as 18 header fields, plus 19 suffixes in each of 3 groups, plus 3
    // trailing fields: 18 + 57 + 3 = 78.
    ASSERT_EQ(registration.Fields.size(), 78u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        const TField& field = registration.Fields[i];
        EXPECT_EQ(field.Name, expected[i]);
        if (field.Name == "Opdrachtnummer") {
            EXPECT_EQ(field.Mandatory, Actions({3}));
            EXPECT_EQ(field.Offered, Actions({1, 3}));
        } else {
            // Debiteurnummer is mandatory only when adding, just as Opdrachtnummer is mandatory
            // only when deleting.
            EXPECT_EQ(field.Mandatory, field.Name == "Debiteurnummer" ? Actions({1}) : TActionFlags{});
            EXPECT_EQ(field.Offered, Actions({1}));
        }
    }
    // Worked positions: 18 header fields plus suffix index 4 gives 22, and 18 + 2 × 19 + 18 gives
    // 74, the last suffix of group 3.
    EXPECT_EQ(registration.Fields[22].Name, "Regel 1 artikelnummer");
    EXPECT_EQ(registration.Fields[74].Name, "Regel 3 prijs automatisch berekenen");
}

TEST_F(FactuurOpdrachten, LineGroupsBecomeLinesOnlyWhenFilled) {
    // O2's second group is filled by a description alone and still becomes a line. O4 fills no
    // group and is stored with no lines. O5 skips the blank group 1 and the empty group 2, so its
    // group-3 line gets VOLGNR 1: lines are numbered over filled groups, not by group index.
    Run(1,
        {"Opdrachtnummer", "Debiteurnummer", "Regel 1 artikelnummer", "Regel 1 aantal besteld", "Regel 2 omschrijving",
         "Regel 2 aantal besteld", "Regel 3 artikelnummer", "Regel 3 aantal besteld"},
        {{"O1", "D1", "A1", "1", "", "", "", ""},
         {"O2", "D1", "A1", "1", "Vracht", "", "", ""},
         {"O3", "D2", "A1", "1", "Vracht", "", "A3", "3"},
         {"O4", "D2", "", "", "", "", "", ""},
         // A cell of blanks fills no group; a group left out is skipped.
         {"O5", "D2", "  ", "", "", "", "A2", "2"}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(5, 0, 0, 0)));
    EXPECT_EQ(Lines("CDOPDRACHT, VOLGNR, CDARTIKEL, AANTAL_BESTELD, OMSCHRIJVING"),
              (Rows{{"O1", "1", "A1", "1", ""},
                    {"O2", "1", "A1", "1", ""},
                    {"O2", "2", "", "", "Vracht"},
                    {"O3", "1", "A1", "1", ""},
                    {"O3", "2", "", "", "Vracht"},
                    {"O3", "3", "A3", "3", ""},
                    {"O5", "1", "A2", "2", ""}}));
    // The count of five includes O4, stored without any line.
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM OPDRACHT"), "5");
}

TEST_F(FactuurOpdrachten, OrderDateAndTypeAreAlwaysSet) {
    Run(1, {"Opdrachtnummer", "Debiteurnummer", "Opdrachtdatum", "Opdrachttype"},
        {{"O1", "D1", "", ""},
         {"O2", "D1", "01-02-2024", "v"},
         {"O3", "D1", "", "D"},
         {"O4", "D1", "", " "},
         {"O5", "D1", "", "x"},
         {"O6", "D1", "", " f"},
         {"O7", "D1", "1-2-2024x", "f"}});
    const std::string orderType =
        "Er is een ongeldig ordertype opgegeven. Geldige ordertypes zijn: V (verkooporder), F (factuuropdracht), D "
        "(dienstopdracht).";
    // An empty date takes the fixed clock's 15 March 2024, and "01-02-2024" reads day first as
    // 2024-02-01. Both an empty type and a lone blank store 3, "v" stores 2 and "D" stores 4. "x"
    // and " f" with its leading blank fail at source rows 6 and 7. O7 has a valid type but fails
    // at row 8 on the trailing x of its date.
    EXPECT_THAT(Failures(), ElementsAre(Failed(6, orderType), Failed(7, orderType),
                                        Failed(8, "Er staat een ongeldige waarde in veld: Opdrachtdatum"),
                                        Summary(4, 0, 0, 3)));
    EXPECT_EQ(saldo.Select("SELECT CDOPDRACHT, OPDRACHTDATUM, ORDERTYPE FROM OPDRACHT ORDER BY CDOPDRACHT"),
              (Rows{{"O1", "2024-03-15", "3"}, {"O2", "2024-02-01", "2"}, {"O3", "2024-03-15", "4"},
                    {"O4", "2024-03-15", "3"}}));
}

// Every header field, its cell and the stored column it must land in.
struct ColumnCase {
    // For line cases, field is the name without the "Regel 2 " prefix. column is the table column
    // the value should land in, and stored is the expected text as the database returns it.
    std::string field, cell, column, stored;
};

TEST_F(FactuurOpdrachten, EveryHeaderAndLineFieldIsStoredWhereItBelongs) {
    // Code fields come back uppercased ("anna" becomes "ANNA"). The contact matches regardless of
    // case and is stored with D1's spelling "Ria Jansen". "verlegd" stores 4, "V" stores 2, and
    // "2,5" is read with the decimal comma as 2.5.
    const std::vector<ColumnCase> header = {
        {"Afleveradres", "Dorpsstraat 1, Ede", "AFLEVERADRES", "Dorpsstraat 1, Ede"},
        {"Behandeld door", "anna", "CDMEDEWERKER", "ANNA"},
        {"Betalingsconditie", "30", "CDBETCOND", "30"},
        {"BTW-berekenen", "verlegd", "BTWBEREKENEN", "4"},
        {"BTW-scenario", "eu", "CDBTWSCENARIO", "EU"},
        {"Debiteur contactpersoon", "ria jansen", "CONTACTPERSOON", "Ria Jansen"},
        {"Debiteurnummer", "D1", "CDDEBITEUR", "D1"},
        {"Dossier", "D002", "CDDOSSIER", "D002"},
        {"Factuuradres", "Postbus 9, Ede", "FACTUURADRES", "Postbus 9, Ede"},
        {"Geblokkeerd", "ja", "GEBLOKKEERD", "J"},
        {"Goedgekeurd door", "K. de Boer", "GOEDGEKEURD_DOOR", "K. de Boer"},
        {"Korting", "2,5", "KORTINGSPERC", "2.5"},
        {"Kostenplaats", "k200", "CDKOSTENPLAATS", "K200"},
        {"Leveringsconditie", "afh", "CDLEVCOND", "AFH"},
        {"Opdrachtdatum", "29-02-2024", "OPDRACHTDATUM", "2024-02-29"},
        {"Opdrachtnummer", "2024-001", "CDOPDRACHT", "2024-001"},
        {"Opdrachttype", "V", "ORDERTYPE", "2"},
        {"Referentie", "Uw order 12", "REFERENTIE", "Uw order 12"},
        {"Valuta", "gbp", "CDVALUTA", "GBP"},
        {"Vertegenwoordiger", "piet", "CDVERTEGENWOORDIGER", "PIET"},
        {"Verzamelcode", "week", "CDVERZAMEL", "WEEK"},
    };
    // Only group 2 is filled, so OPDRACHTREGEL holds exactly one line for SelectOne to read.
    // "1,00004" is stored as "1", and dates go from day-month-year to year-month-day.
    const std::vector<ColumnCase> line = {
        {"aantal backorder", "1,00004", "AANTAL_BACKORDER", "1"},
        {"aantal besteld", "12", "AANTAL_BESTELD", "12"},
        {"aantal geleverd", "4", "AANTAL_GELEVERD", "4"},
        {"aantal leveren", "8", "AANTAL_LEVEREN", "8"},
        {"artikelnummer", "A2", "CDARTIKEL", "A2"},
        {"bedrag", "99,5", "BEDRAG", "99.5"},
        {"bedrag automatisch berekenen", "nee", "BEDRAG_AUTOMATISCH", "N"},
        {"BTW-code", "l", "CDBTW", "L"},
        {"eenheid", "DOOS", "CDEENHEID", "DOOS"},
        {"grootboekrekening", "8000", "CDGROOTBOEK", "8000"},
        {"korting automatisch berekenen", "nee", "KORTING_AUTOMATISCH", "N"},
        {"kortingspercentage", "7,5", "KORTINGSPERC", "7.5"},
        {"kortingsrekening", "8900", "CDKORTINGREKENING", "8900"},
        {"leveringsdatum", "01-04-2024", "LEVERINGSDATUM", "2024-04-01"},
        {"magazijn", "filiaal", "CDMAGAZIJN", "FILIAAL"},
        {"omschrijving", "Moer M8", "OMSCHRIJVING", "Moer M8"},
        {"omschrijving weergeven op magazijnbon", "ja", "OMSCHRIJVING_MAGAZIJNBON", "J"},
        {"prijs", "0,25", "PRIJS", "0.25"},
        {"prijs automatisch berekenen", "ja", "PRIJS_AUTOMATISCH", "J"},
    };
    std::vector<std::string> fields, cells;
    for (const ColumnCase& c : header) {
        fields.push_back(c.field);
        cells.push_back(c.cell);
    }
    for (const ColumnCase& c : line) {
        fields.push_back("Regel 2 " + c.field);
        cells.push_back(c.cell);
    }
    Run(1, fields, {cells});
    // If the row failed, there is nothing to select, so the column checks below stop here.
    ASSERT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
    for (const ColumnCase& c : header) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(saldo.SelectOne("SELECT " + c.column + " FROM OPDRACHT"), c.stored);
    }
    for (const ColumnCase& c : line) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(saldo.SelectOne("SELECT " + c.column + " FROM OPDRACHTREGEL"), c.stored);
    }
}

TEST_F(FactuurOpdrachten, APriceWithoutItsSwitchTurnsAutomaticPricingOff) {
    // With no Opdrachtnummer column the server numbers the orders 1 to 4 in row order. A price
    // with no switch stores N, a price with "ja" keeps J, and with "nee" it stores N. No price
    // leaves J.
    Run(1, {"Debiteurnummer", "Regel 1 omschrijving", "Regel 1 prijs", "Regel 1 prijs automatisch berekenen"},
        {{"D1", "Geen prijs", "", ""}, {"D1", "Alleen prijs", "2,5", ""}, {"D1", "Beide", "3", "ja"},
         {"D1", "Beide nee", "4", "nee"}});
    ASSERT_THAT(Failures(), ElementsAre(Summary(4, 0, 0, 0)));
    // Numbers issued by the server, in the order the rows came.
    EXPECT_EQ(Lines("CDOPDRACHT, PRIJS, PRIJS_AUTOMATISCH"),
              (Rows{{"1", "", "J"}, {"2", "2.5", "N"}, {"3", "3", "J"}, {"4", "4", "N"}}));
}

TEST_F(FactuurOpdrachten, WhatCannotBeFoundFailsTheRowWithItsLabel) {
    struct Case {
        std::string field, cell, message;
    };
    const std::vector<Case> cases = {
        {"Regel 1 artikelnummer", "A9", "Artikel (A9) niet gevonden."},
        {"Regel 3 BTW-code", "X", "BTW-code (X) niet gevonden."},
        {"Regel 1 grootboekrekening", "9999", "Grootboekrekening (9999) niet gevonden."},
        {"Regel 2 kortingsrekening", "9998", "Kortingsrekening (9998) niet gevonden."},
        {"Regel 1 magazijn", "ZOLDER", "Magazijn (ZOLDER) niet gevonden."},
        {"Behandeld door", "KEES", "Medewerker verkoop (KEES) niet gevonden."},
        {"Betalingsconditie", "60", "Betalingsconditie (60) niet gevonden."},
        {"Debiteur contactpersoon", "Karel Smit", "Debiteur contactpersoon (Karel Smit) niet gevonden."},
        {"Valuta", "XYZ", "Valuta (XYZ) niet gevonden."},
        {"Verzamelcode", "JAAR", "Verzamelcode (JAAR) niet gevonden."},
        {"Debiteurnummer", "D9", "Debiteur D9 bestaat niet."},
        {"Debiteurnummer", "", "Verplicht veld: Debiteurnummer is niet gevuld."},
        {"Regel 1 aantal besteld", "1.5", "Er staat een ongeldige waarde in veld: Regel 1 aantal besteld"},
        {"BTW-berekenen", "Misschien", "Er staat een ongeldige waarde (misschien) in veld: BTW-berekenen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        if (c.field == "Debiteurnummer") {
            // The Debiteurnummer cases run that field alone. An empty cell then hits the mandatory
            // check that action 1 hands over, and D9 fails its lookup.
            Run(1, {c.field}, {{c.cell}});
        } else if (c.field == "Debiteur contactpersoon") {
            // Karel Smit is a contact of D2, not of this order's customer.
            Run(1, {"Debiteurnummer", c.field}, {{"D1", c.cell}});
            EXPECT_THAT(Failures(), ElementsAre(Failed(2, "De factuuropdracht voldoet niet aan de norm: Contactpersoon "
                                                          "Karel Smit hoort niet bij debiteur D1."),
                                                Summary(0, 0, 0, 1)));
            // A name that no contact carries fails in the mode's own lookup, with the lookup
            // message rather than the server's refusal.
            Run(1, {"Debiteurnummer", c.field}, {{"D1", "Niemand"}});
            EXPECT_THAT(Failures(), ElementsAre(Failed(2, "Debiteur contactpersoon (Niemand) niet gevonden."),
                                                Summary(0, 0, 0, 1)));
            continue;
        } else {
            // D1 is always present, so only the field under test can fail. "1.5" is refused under
            // the decimal comma, and the BTW-berekenen message quotes the value in lowercase.
            Run(1, {"Debiteurnummer", c.field}, {{"D1", c.cell}});
        }
        EXPECT_THAT(Failures(), ElementsAre(Failed(2, c.message), Summary(0, 0, 0, 1)));
    }
    // No case stores an order, so the table stays empty across all runs.
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM OPDRACHT"), "0");
}

TEST_F(FactuurOpdrachten, AnOrderTheServerRefusesFailsWithTheServersReason) {
    Run(1, {"Opdrachtnummer", "Debiteurnummer", "Regel 1 artikelnummer", "Regel 1 aantal besteld", "Regel 2 eenheid"},
        {{"O1", "D1", "A1", "0", ""}, {"O2", "D1", "A1", "1", "dozijn"}, {"O3", "D1", "A1", "1", "st"},
         {"O3", "D2", "", "", ""}});
    EXPECT_THAT(Failures(),
                ElementsAre(Failed(2, "De factuuropdracht voldoet niet aan de norm: Opdrachtregel 1: Het aantal besteld "
                                      "van een artikelregel mag niet 0 zijn."),
                            Failed(3, "De factuuropdracht voldoet niet aan de norm: Opdrachtregel 2: Onbekende eenheid "
                                      "\"dozijn\"."),
                            Failed(5, "De factuuropdracht voldoet niet aan de norm: Factuuropdracht met Opdrachtnummer O3 "
                                      "bestaat al."),
                            Summary(1, 0, 0, 3)));
    // O3's group 2 holds only the unit "st", which still makes a line and is stored uppercased as
    // "ST".
    EXPECT_EQ(Lines("CDOPDRACHT, VOLGNR, CDEENHEID"), (Rows{{"O3", "1", ""}, {"O3", "2", "ST"}}));
}

TEST_F(FactuurOpdrachten, ArticleFreeFieldsMarkedForInvoiceOrdersGoToEveryLine) {
    // Kleur is the fixture's free field marked for invoice orders, with length 10. O2's "veel te
    // lange kleur" has 19 characters and fails at source row 3.
    const std::vector<TVrijVeld> marked{{"Kleur", "ARTIKEL"}};
    Run(1, {"Opdrachtnummer", "Debiteurnummer", "Regel 1 omschrijving", "Regel 2 omschrijving", "Kleur"},
        {{"O1", "D1", "Een", "Twee", "rood"}, {"O2", "D1", "Een", "", "veel te lange kleur"}}, marked);
    EXPECT_THAT(Failures(), ElementsAre(Failed(3, "Er is een ongeldige waarde opgegeven voor het vrije veld Kleur"),
                                        Summary(1, 0, 0, 1)));
    EXPECT_EQ(Lines("CDOPDRACHT, OMSCHRIJVING, VVKleur"), (Rows{{"O1", "Een", "rood"}, {"O1", "Twee", "rood"}}));
    // Offered but not mapped: written empty, no failure.
    Run(1, {"Opdrachtnummer", "Debiteurnummer", "Regel 1 omschrijving"}, {{"O3", "D1", "Drie"}}, marked);
    EXPECT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
    // A free field not marked for invoice orders is not the order line's.
    Run(1, {"Opdrachtnummer", "Debiteurnummer", "Regel 1 omschrijving", "Gewicht"}, {{"O4", "D1", "Vier", "2"}},
        {{"Gewicht", "ARTIKEL"}});
    // Gewicht is defined without the invoice-order mark, so mapping it fails the only row at
    // source row 2 with the free-field message.
    EXPECT_THAT(Failures(), ElementsAre(Failed(2, "Er is een ongeldige waarde opgegeven voor het vrije veld Gewicht"),
                                        Summary(0, 0, 0, 1)));
    // No line, no free field written, whatever the mapping says.
    Run(1, {"Opdrachtnummer", "Debiteurnummer", "Gewicht"}, {{"O5", "D1", "2"}}, {{"Gewicht", "ARTIKEL"}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
}

TEST_F(FactuurOpdrachten, DeletingTakesTheOrderAndItsLinesUnlessGoodsWentOut) {
    Run(1, {"Opdrachtnummer", "Debiteurnummer", "Regel 1 artikelnummer", "Regel 1 aantal besteld", "Regel 1 aantal geleverd"},
        {{"O1", "D1", "A1", "2", ""}, {"O2", "D1", "A1", "2", "1"}, {"O3", "D2", "", "", ""}});
    ASSERT_THAT(Failures(), ElementsAre(Summary(3, 0, 0, 0)));
    // O1 is deleted. O2, with 1 already delivered, is refused by the server. O9 is not found. The
    // empty cell fails Opdrachtnummer's mandatory check for action 3. O3, which has no lines, is
    // deleted, which gives 2 deleted and 3 failed.
    Run(3, {"Opdrachtnummer"}, {{"O1"}, {"O2"}, {"O9"}, {""}, {"O3"}});
    EXPECT_THAT(Failures(),
                ElementsAre(Failed(3, "De factuuropdracht voldoet niet aan de norm: Factuuropdracht O2 is al (deels) "
                                      "geleverd en kan niet verwijderd worden."),
                            Failed(4, "Factuuropdracht (O9) niet gevonden."),
                            Failed(5, "Verplicht veld: Opdrachtnummer is niet gevuld."), Summary(0, 0, 2, 3)));
    EXPECT_EQ(saldo.Select("SELECT CDOPDRACHT FROM OPDRACHT"), (Rows{{"O2"}}));
    // The refused O2 keeps its line as well as its header.
    EXPECT_EQ(Lines("CDOPDRACHT"), (Rows{{"O2"}}));
}

TEST_F(FactuurOpdrachten, ChangingIsNotOffered) {
    // Actions 2 and 4 lie outside the allowed set {1, 3}. Each run fails its only row with
    // "Abstract Error" and counts nothing else.
    for (int action : {2, 4}) {
        Run(action, {"Opdrachtnummer", "Debiteurnummer"}, {{"O1", "D1"}});
        EXPECT_THAT(Failures(), ElementsAre(Failed(2, "Abstract Error"), Summary(0, 0, 0, 1))) << action;
    }
}

}  // namespace
}  // namespace brugwerk
