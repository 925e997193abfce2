/*
 * Tests the purchase-order import mode, which gathers consecutive source rows into orders. A row
 * with a number starts or continues that order, a row with an empty number continues the open one,
 * and every row with line columns adds one order line. The fixture runs the mode through
 * OrderModeFixture with a fresh registration. It reads the stored headers and lines back through
 * saldo queries and compares the run's log with Failed and Summary lines. The summary counts
 * orders, not rows. Rows are numbered as in the source, so the first data row is row 2.
 */
#include "modes/TImportInkoopordersMeerdereRegels.h"
#include "OrderModeFixture.h"

#include <map>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using test::Rows;

// Each test gets its own fixture and so its own mode. The last test reuses one mode across two
// runs to show that no order state survives a run.
class Inkooporders : public test::OrderModeFixture {
protected:
    // The same instance serves every Run call of a test, so anything it kept between runs would
    // show up in a later run.
    TImportInkoopordersMeerdereRegels mode;

    // Action 1 adds orders and action 3 deletes them by number, the only two actions the
    // registration allows.
    void Run(int action, const std::vector<std::string>& fields, const Rows& rows) {
        OrderModeFixture::Run(mode, TImportInkoopordersMeerdereRegels::Registration(nullptr), action, fields, rows);
    }

    // Each stored purchase order with the descriptions of its lines.
    std::map<std::string, std::vector<std::string>> Orders() const {
        // The first query seeds every stored order with an empty line list, so an order without
        // lines still appears, as P2 {} would. The second query appends the line descriptions in
        // VOLGNR order.
        std::map<std::string, std::vector<std::string>> orders;
        // Indexing the map default-inserts the order number with no lines.
        for (const auto& row : saldo.Select("SELECT CDINKOOPORDER FROM INKOOPORDER")) orders[row[0]];
        for (const auto& row :
             saldo.Select("SELECT CDINKOOPORDER, OMSCHRIJVING FROM INKOOPORDERREGEL ORDER BY CDINKOOPORDER, VOLGNR")) {
            orders[row[0]].push_back(row[1]);
        }
        return orders;
    }
};

// These are the minimal columns for grouping: the number groups rows, the creditor is needed for
// the header to be accepted, and the description tells the stored lines apart.
const std::vector<std::string> GroupFields = {"Inkoopordernummer", "Crediteurnummer", "Regel artikelomschrijving"};

// Only the number is mandatory, and only for deleting (action 3). It is offered for both actions,
// while every other field is offered only for adding.
TEST_F(Inkooporders, RegistersItsTwentyOneFieldsInOrder) {
    const TMode registration = TImportInkoopordersMeerdereRegels::Registration(nullptr);
    EXPECT_EQ(registration.Name, "Inkooporders");
    EXPECT_EQ(registration.Allowed, Actions({1, 3}));
    EXPECT_TRUE(registration.FreeFieldTables.empty());
    const std::vector<std::string> names = {
        "Inkoopordernummer", "Crediteurnummer", "Referentie", "Orderdatum", "Leveringsconditie", "Betalingsconditie",
        "Valuta", "Toelichting", "Afleveradres naam", "Afleveradres straat1", "Afleveradres straat2",
        "Afleveradres postcode", "Afleveradres plaats", "Afleveradres land", "Regel aantal besteld",
        "Regel artikelnummer", "Regel artikelomschrijving", "Regel bestelcode", "Regel magazijncode", "Regel prijs",
        "Regel korting"};
    ASSERT_EQ(registration.Fields.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(registration.Fields[i].Name, names[i]);
        // Field 0 is Inkoopordernummer; every later field has no mandatory action.
        EXPECT_EQ(registration.Fields[i].Mandatory, i == 0 ? Actions({3}) : TActionFlags{});
        EXPECT_EQ(registration.Fields[i].Offered, i == 0 ? Actions({1, 3}) : Actions({1}));
    }
}

TEST_F(Inkooporders, RowsWithTheSameNumberFormOneOrderCountedOnce) {
    struct Case {
        std::string name;
        Rows rows;   // number, creditor, line description
        std::vector<std::string> failures;
        std::map<std::string, std::vector<std::string>> orders;
    };
    // In the first case P1's two rows make one order with two lines. P2's first row has no
    // description and adds no line, and the following row with an empty number continues P2 with
    // "drie". That makes three orders in the summary, not five.
    const std::vector<Case> cases = {
        {"P1 x, P1 x, P2 -, leeg x, P3 x",
         {{"P1", "C1", "een"}, {"P1", "", "twee"}, {"P2", "C1", ""}, {"", "", "drie"}, {"P3", "C2", "vier"}},
         {Summary(3, 0, 0, 0)},
         {{"P1", {"een", "twee"}}, {"P2", {"drie"}}, {"P3", {"vier"}}}},
        // Without a current number each row with an empty number starts an
        // order of its own, dropping the one before; it is written only when
        // its own row closes it.
        {"leeg, leeg, P1",
         {{"", "C1", "een"}, {"", "C2", "twee"}, {"P1", "C1", "drie"}},
         {Summary(2, 0, 0, 0)},
         {{"1", {"twee"}}, {"P1", {"drie"}}}},
        {"P1, P2, P1",
         {{"P1", "C1", "een"}, {"P2", "C1", "twee"}, {"P1", "C1", "drie"}},
         {Failed(4, "De inkooporder voldoet niet aan de norm: Inkooporder met Inkoopordernummer P1 bestaat al."),
          Summary(2, 0, 0, 1)},
         {{"P1", {"een"}}, {"P2", {"twee"}}}},
        // A continuation row without line columns still adds an empty line;
        // a first row without them adds none.
        {"P1 -, leeg -, P1 x",
         {{"P1", "C1", ""}, {"", "", ""}, {"P1", "", "drie"}},
         {Summary(1, 0, 0, 0)},
         {{"P1", {"", "drie"}}}},
    };
    // Each case starts from empty tables so that order numbers and the generated number do not
    // depend on earlier cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines are cleared before their headers.
        saldo.Execute("DELETE FROM INKOOPORDERREGEL");
        saldo.Execute("DELETE FROM INKOOPORDER");
        // Clearing NUMMERREEKS lets a generated order number start again, which is why the second
        // case expects order "1".
        saldo.Execute("DELETE FROM NUMMERREEKS");
        // In the third case P1 comes back after P2 and is refused on source row 4 because P1
        // already exists. The summary reports 2 added and 1 failed.
        Run(1, GroupFields, c.rows);
        EXPECT_EQ(Failures(), c.failures);
        EXPECT_EQ(Orders(), c.orders);
    }
}

// Empty header columns take creditor C1's defaults (USD, FRANCO, 30) and the run's date, which the
// expectation pins at 2024-03-15. Given values are normalised: "eur" becomes EUR, "afh" becomes
// AFH, and 02-01-2024 becomes 2024-01-02.
TEST_F(Inkooporders, TheHeaderTakesTheCreditorsDefaultsAndTodaysDate) {
    Run(1,
        {"Inkoopordernummer", "Crediteurnummer", "Orderdatum", "Valuta", "Leveringsconditie", "Betalingsconditie",
         "Referentie", "Toelichting", "Afleveradres naam", "Afleveradres straat1", "Afleveradres straat2",
         "Afleveradres postcode", "Afleveradres plaats", "Afleveradres land"},
        {{"P1", "C1", "", "", "", "", "", "", "", "", "", "", "", ""},
         {"P2", "C1", "02-01-2024", "eur", "afh", "14", "Ref", "Spoed", "Magazijn Oost", "Weg 1", "Hal 3", "7411 AA",
          "Deventer", "NL"},
         {"P3", "C2", "", "", "", "", "", "", "", "", "", "", "", ""}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(3, 0, 0, 0)));
    EXPECT_EQ(saldo.Select("SELECT CDINKOOPORDER, CDCREDITEUR, ORDERDATUM, CDVALUTA, CDLEVCOND, CDBETCOND, REFERENTIE, "
                           "TOELICHTING, AFLEVER_NAAM, AFLEVER_STRAAT1, AFLEVER_STRAAT2, AFLEVER_POSTCODE, AFLEVER_PLAATS, "
                           "AFLEVER_CDLAND FROM INKOOPORDER ORDER BY CDINKOOPORDER"),
              (Rows{{"P1", "C1", "2024-03-15", "USD", "FRANCO", "30", "", "", "", "", "", "", "", ""},
                    {"P2", "C1", "2024-01-02", "EUR", "AFH", "14", "Ref", "Spoed", "Magazijn Oost", "Weg 1", "Hal 3",
                     "7411 AA", "Deventer", "NL"},
                    // A creditor without defaults leaves them unset.
                    {"P3", "C2", "2024-03-15", "", "", "", "", "", "", "", "", "", "", ""}}));
}

TEST_F(Inkooporders, EveryLineColumnIsStored) {
    Run(1,
        {"Inkoopordernummer", "Crediteurnummer", "Regel artikelnummer", "Regel aantal besteld",
         "Regel artikelomschrijving", "Regel bestelcode", "Regel magazijncode", "Regel prijs", "Regel korting"},
        {{"P1", "C1", "A1", "12,5", "Schroef 4 mm", "S-4", "hoofd", "0,1234", "1,5"},
         {"P1", "", "", "", "Vrachtkosten", "", "", "25", ""}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
    EXPECT_EQ(saldo.Select("SELECT VOLGNR, CDARTIKEL, AANTAL, OMSCHRIJVING, BESTELCODE, CDMAGAZIJN, PRIJS, KORTING "
                           "FROM INKOOPORDERREGEL ORDER BY VOLGNR"),
              (Rows{{"1", "A1", "12.5", "Schroef 4 mm", "S-4", "HOOFD", "0.1234", "1.5"},
                    {"2", "", "", "Vrachtkosten", "", "", "25", ""}}));
}

// A failing row adds no line but leaves its order open. Source row 3 (A9) is skipped and row 4
// still adds "drie" to P1. A refusal of a whole order is reported on that order's last row: P2 on
// row 6, P4's zero quantity on row 8.
TEST_F(Inkooporders, FailingRowsLeaveTheOrderOpenWithoutTheirLine) {
    Run(1,
        {"Inkoopordernummer", "Crediteurnummer", "Valuta", "Regel artikelnummer", "Regel aantal besteld",
         "Regel artikelomschrijving"},
        {{"P1", "C1", "", "A1", "1", "een"},
         {"P1", "", "", "A9", "1", "onbekend"},
         {"P1", "", "", "A2", "2", "drie"},
         // An unknown creditor: the order collects its lines and the server
         // refuses it at its end.
         {"P2", "C9", "", "A1", "1", "vier"},
         {"P2", "", "", "A1", "1", "vijf"},
         {"P3", "C1", "XYZ", "A1", "1", "zes"},
         {"P4", "C1", "", "A1", "0", "zeven"},
         // The closing row fails: the order is never written.
         {"P5", "C1", "", "A1", "1", "acht"},
         {"P5", "", "", "A9", "1", "negen"}});
    // The summary counts 1 order added and 6 failures, one for each failure line. P5, whose
    // closing row 10 fails, gets no message of its own beyond that row's.
    EXPECT_THAT(Failures(),
                ElementsAre(Failed(3, "Artikel (A9) niet gevonden."), Failed(5, "Crediteur (C9) niet gevonden."),
                            Failed(6, "De inkooporder voldoet niet aan de norm: Crediteurnummer is verplicht."),
                            Failed(7, "Valuta (XYZ) niet gevonden."),
                            Failed(8, "De inkooporder voldoet niet aan de norm: Inkooporderregel 1: Het aantal van een "
                                      "artikelregel moet groter dan 0 zijn."),
                            Failed(10, "Artikel (A9) niet gevonden."), Summary(1, 0, 0, 6)));
    EXPECT_EQ(Orders(), (std::map<std::string, std::vector<std::string>>{{"P1", {"een", "drie"}}}));
}

// A first run stores P1 with two lines and P2 with one; a second run deletes by number with action
// 3.
TEST_F(Inkooporders, DeletingRemovesEachRowsOrderByNumber) {
    Run(1, GroupFields, {{"P1", "C1", "een"}, {"P1", "", "twee"}, {"P2", "C1", "drie"}});
    ASSERT_THAT(Failures(), ElementsAre(Summary(2, 0, 0, 0)));
    // The first P1 deletes the order with its lines. The next two find nothing, the empty number
    // fails the mandatory check, and P9 does not exist, so 1 is deleted and 4 fail.
    Run(3, {"Inkoopordernummer"}, {{"P1"}, {"P1"}, {"P1"}, {""}, {"P9"}});
    EXPECT_THAT(Failures(), ElementsAre(Failed(3, "Inkooporder P1 bestaat niet."), Failed(4, "Inkooporder P1 bestaat niet."),
                                        Failed(5, "Verplicht veld: Inkoopordernummer is niet gevuld."),
                                        Failed(6, "Inkooporder P9 bestaat niet."), Summary(0, 0, 1, 4)));
    EXPECT_EQ(Orders(), (std::map<std::string, std::vector<std::string>>{{"P2", {"drie"}}}));
}

// P7's only continuation row fails on the unknown article and is the last row, so the first run
// writes nothing (0 added, 1 failed).
TEST_F(Inkooporders, AnOrderLeftOpenIsNotCarriedIntoTheNextRun) {
    const std::vector<std::string> fields = {"Inkoopordernummer", "Crediteurnummer", "Regel artikelomschrijving",
                                             "Regel artikelnummer"};
    Run(1, fields, {{"P7", "C1", "een", ""}, {"", "", "twee", "A9"}});
    EXPECT_THAT(Failures(), ElementsAre(Failed(3, "Artikel (A9) niet gevonden."), Summary(0, 0, 0, 1)));
    // The next run starts afresh: its first row, without a number, starts an
    // order of its own instead of continuing P7.
    Run(1, fields, {{"", "C2", "los", ""}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
    // The empty number got a generated number, "1", and P7 was never stored.
    EXPECT_EQ(Orders(), (std::map<std::string, std::vector<std::string>>{{"1", {"los"}}}));
}

}  // namespace
}  // namespace brugwerk
