/*
 * Runs the multi-row invoice-order mode over small sheets and checks what reaches OPDRACHT and
 * OPDRACHTREGEL and which failure lines the run logs. Consecutive rows whose order number is empty
 * or repeats the current one gather into one order, and the order is written on the row that
 * closes it. A failing row leaves its own line out while the order keeps collecting, but a failure
 * on the closing row drops the whole order. Each test builds its sheet through the local Run,
 * which fixes the action to 1, and then reads the result back through Orders or plain selects.
 */
#include "modes/TImportFactuurOpdrachtenMeerdereRegels.h"
#include "OrderModeFixture.h"

#include <map>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using test::Rows;

class FactuurOpdrachtenMeerdereRegels : public test::OrderModeFixture {
protected:
    TImportFactuurOpdrachtenMeerdereRegels mode;

    void Run(const std::vector<std::string>& fields, const Rows& rows, const std::vector<TVrijVeld>& freeFields = {},
             const std::vector<std::pair<std::string, std::string>>& defaults = {}) {
        // Every run uses action 1, the only action the registration allows, so the mandatory list
        // handed over is whatever the registration marks for action 1.
        OrderModeFixture::Run(mode, TImportFactuurOpdrachtenMeerdereRegels::Registration(nullptr), 1, fields, rows,
                              freeFields, defaults);
    }

    // Each stored order with the descriptions of its lines, in line order.
    std::map<std::string, std::vector<std::string>> Orders() const {
        std::map<std::string, std::vector<std::string>> orders;
        // Indexing each order number first default-inserts an empty list, so an order stored
        // without lines still appears in the map with no descriptions.
        for (const auto& row : saldo.Select("SELECT CDOPDRACHT FROM OPDRACHT")) orders[row[0]];
        // Sorting by VOLGNR within each order keeps the pushed descriptions in line order, which
        // the expected vectors rely on.
        for (const auto& row : saldo.Select("SELECT CDOPDRACHT, OMSCHRIJVING FROM OPDRACHTREGEL ORDER BY CDOPDRACHT, VOLGNR")) {
            orders[row[0]].push_back(row[1]);
        }
        return orders;
    }
};

TEST_F(FactuurOpdrachtenMeerdereRegels, RegistersItsFortyFieldsInOrder) {
    const TMode registration = TImportFactuurOpdrachtenMeerdereRegels::Registration(nullptr);
    EXPECT_EQ(registration.Name, "Factuuropdrachten meerdere regels");
    EXPECT_EQ(registration.Allowed, Actions({1}));
    EXPECT_THAT(registration.FreeFieldTables, ElementsAre("ARTIKEL"));
    ASSERT_EQ(registration.Fields.size(), 40u);
    const std::vector<std::pair<std::size_t, std::string>> named = {
        {0, "Afleveradres"}, {6, "Debiteurnummer"}, {15, "Opdrachtnummer"}, {17, "Referentie"},
        {18, "Regel aantal backorder"}, {22, "Regel artikelnummer"}, {25, "Regel BTW-code"},
        {29, "Regel kortingspercentage"}, {34, "Regel omschrijving weergeven op magazijnbon"},
        {36, "Regel prijs automatisch berekenen"}, {37, "Valuta"}, {39, "Verzamelcode"}};
    for (const auto& [position, name] : named) EXPECT_EQ(registration.Fields[position].Name, name);
    for (const TField& field : registration.Fields) {
        SCOPED_TRACE(field.Name);
        const bool number = field.Name == "Opdrachtnummer";
        // Only Opdrachtnummer carries action-3 flags: it is mandatory for 3 and offered for 1 and
        // 3, even though Allowed holds only 1. No field is mandatory when adding.
        EXPECT_EQ(field.Mandatory, number ? Actions({3}) : TActionFlags{});
        EXPECT_EQ(field.Offered, number ? Actions({1, 3}) : Actions({1}));
    }
}

TEST_F(FactuurOpdrachtenMeerdereRegels, ConsecutiveRowsFormOneOrderWrittenOnItsClosingRow) {
    struct Case {
        std::string name;
        std::vector<std::string> numbers;   // "Opdrachtnummer" per row; each row carries line "r<row>"
        std::map<std::string, std::vector<std::string>> orders;
    };
    const std::vector<Case> cases = {
        {"A, leeg, leeg, B, leeg", {"A", "", "", "B", ""},
         {{"A", {"r1", "r2", "r3"}}, {"B", {"r4", "r5"}}}},
        {"A, A, A", {"A", "A", "A"}, {{"A", {"r1", "r2", "r3"}}}},
        {"A, B, A", {"A", "B", "A"}, {{"A", {"r1"}}, {"B", {"r2"}}}},
        {"alles leeg", {"", "", ""}, {{"1", {"r1", "r2", "r3"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saldo.Execute("DELETE FROM OPDRACHTREGEL");
        saldo.Execute("DELETE FROM OPDRACHT");
        // Clearing NUMMERREEKS as well as the orders lets the all-empty case expect the
        // server-issued number "1".
        saldo.Execute("DELETE FROM NUMMERREEKS");
        Rows rows;
        // Row r, counted from 0, is source row r + 2 and carries description "r<r+1>". In "A, B,
        // A" the third row, r = 2, is therefore source row 4, where the refusal is logged.
        for (std::size_t r = 0; r < c.numbers.size(); ++r) rows.push_back({c.numbers[r], "D1", "r" + std::to_string(r + 1)});
        Run({"Opdrachtnummer", "Debiteurnummer", "Regel omschrijving"}, rows);
        EXPECT_EQ(Orders(), c.orders);
        if (c.name == "A, B, A") {
            // The second A is an order of its own, which the server refuses.
            EXPECT_THAT(Failures(), ElementsAre(Failed(4, "De factuuropdracht voldoet niet aan de norm: Factuuropdracht met "
                                                          "Opdrachtnummer A bestaat al."),
                                                Summary(2, 0, 0, 1)));
        } else {
            // Without failures each stored order counts as one addition. The first case, for
            // example, has five rows and expects 2.
            EXPECT_THAT(Failures(), ElementsAre(Summary(static_cast<int>(c.orders.size()), 0, 0, 0)));
        }
    }
}

TEST_F(FactuurOpdrachtenMeerdereRegels, ADefaultOrderNumberMakesOneOrderOfAllRows) {
    // The default gives every row the number VAST, so all three rows fall into one order,
    // including the row with an empty debtor.
    Run({"Debiteurnummer", "Regel omschrijving"}, {{"D1", "een"}, {"D2", "twee"}, {"", "drie"}}, {},
        {{"Opdrachtnummer", "VAST"}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
    EXPECT_EQ(Orders(), (std::map<std::string, std::vector<std::string>>{{"VAST", {"een", "twee", "drie"}}}));
    // Header columns of later rows are not read.
    EXPECT_EQ(saldo.SelectOne("SELECT CDDEBITEUR FROM OPDRACHT"), "D1");
}

TEST_F(FactuurOpdrachtenMeerdereRegels, LinesComeFromTheFirstRowOnlyWhenItCarriesThem) {
    Run({"Opdrachtnummer", "Debiteurnummer", "Referentie", "Regel omschrijving", "Regel aantal besteld"},
        {{"A", "D1", "kop", "", ""}, {"", "", "", "", ""}, {"", "", "", "tweede", "2"}, {"B", "D2", "", "", "  "}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(2, 0, 0, 0)));
    EXPECT_EQ(saldo.Select("SELECT CDOPDRACHT, VOLGNR, OMSCHRIJVING, AANTAL_BESTELD FROM OPDRACHTREGEL ORDER BY VOLGNR"),
              (Rows{{"A", "1", "", ""}, {"A", "2", "tweede", "2"}}));
}

TEST_F(FactuurOpdrachtenMeerdereRegels, AFailingRowLeavesItsOrderOpenAndTheNextOrderUnaffected) {
    // Source rows run from 2 to 7. Row 3 fails its article lookup, but order A is still written
    // with the lines of rows 2 and 4. Row 5 reports the missing customer, and row 6, which closes
    // B, carries the server's refusal of B.
    Run({"Opdrachtnummer", "Debiteurnummer", "Regel artikelnummer", "Regel aantal besteld", "Regel omschrijving"},
        {{"A", "D1", "A1", "1", "eerste"},
         {"", "", "A9", "1", "onbekend artikel"},
         {"", "", "A2", "2", "derde"},
         // An order whose first row misses its customer keeps collecting and
         // is refused at its end; the order after it is not touched.
         {"B", "", "A1", "1", "zonder klant"},
         {"B", "", "A2", "1", "nog een"},
         {"C", "D2", "A3", "5", "los"}});
    EXPECT_THAT(Failures(),
                ElementsAre(Failed(3, "Artikel (A9) niet gevonden."),
                            Failed(5, "Verplicht veld: Debiteurnummer is niet gevuld."),
                            Failed(6, "De factuuropdracht voldoet niet aan de norm: Debiteur is verplicht."),
                            Summary(2, 0, 0, 3)));
    EXPECT_EQ(Orders(), (std::map<std::string, std::vector<std::string>>{{"A", {"eerste", "derde"}}, {"C", {"los"}}}));
}

TEST_F(FactuurOpdrachtenMeerdereRegels, AnOrderWhoseLastRowFailsIsDroppedAndNotCarriedIntoTheNextRun) {
    Run({"Opdrachtnummer", "Debiteurnummer", "Regel artikelnummer"}, {{"A", "D1", "A1"}, {"", "", "A9"}});
    EXPECT_THAT(Failures(), ElementsAre(Failed(3, "Artikel (A9) niet gevonden."), Summary(0, 0, 0, 1)));
    // This row has an empty number, yet it starts a fresh order that the server numbers "1" rather
    // than joining A from the previous run.
    Run({"Opdrachtnummer", "Debiteurnummer", "Regel artikelnummer"}, {{"", "D2", "A2"}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
    EXPECT_EQ(saldo.Select("SELECT O.CDOPDRACHT, O.CDDEBITEUR, R.CDARTIKEL FROM OPDRACHT O JOIN OPDRACHTREGEL R "
                           "ON R.CDOPDRACHT = O.CDOPDRACHT"),
              (Rows{{"1", "D2", "A2"}}));
}

TEST_F(FactuurOpdrachtenMeerdereRegels, ADiscountPercentageSwitchesAutomaticDiscountOff) {
    // "12,5" reads as 12.5 under the decimal comma. Row "met" has a price, and its percentage
    // turns both switches to N. Row "beide" has no price, so its PRIJS_AUTOMATISCH stays J.
    Run({"Opdrachtnummer", "Debiteurnummer", "Regel omschrijving", "Regel kortingspercentage",
         "Regel korting automatisch berekenen", "Regel prijs"},
        {{"A", "D1", "zonder", "", "", ""}, {"A", "", "met", "12,5", "", "3"}, {"A", "", "beide", "7,5", "ja", ""}});
    EXPECT_THAT(Failures(), ElementsAre(Summary(1, 0, 0, 0)));
    // The percentage is written after the switch, so it decides.
    EXPECT_EQ(saldo.Select("SELECT OMSCHRIJVING, KORTINGSPERC, KORTING_AUTOMATISCH, PRIJS_AUTOMATISCH FROM OPDRACHTREGEL "
                           "ORDER BY VOLGNR"),
              (Rows{{"zonder", "", "J", "J"}, {"met", "12.5", "N", "N"}, {"beide", "7.5", "N", "J"}}));
}

TEST_F(FactuurOpdrachtenMeerdereRegels, FreeFieldsGoToEveryLineOfTheOrder) {
    // "te lang voor een kleur" has 22 characters, more than the 10 defined for Kleur, so source
    // row 4 fails and order B is not stored. Each line of A keeps the Kleur of its own row.
    Run({"Opdrachtnummer", "Debiteurnummer", "Regel omschrijving", "Kleur"},
        {{"A", "D1", "een", "rood"}, {"", "", "twee", "blauw"}, {"B", "D1", "drie", "te lang voor een kleur"}},
        {{"Kleur", "ARTIKEL"}});
    EXPECT_THAT(Failures(), ElementsAre(Failed(4, "Er is een ongeldige waarde opgegeven voor het vrije veld Kleur"),
                                        Summary(1, 0, 0, 1)));
    EXPECT_EQ(saldo.Select("SELECT CDOPDRACHT, OMSCHRIJVING, VVKleur FROM OPDRACHTREGEL ORDER BY VOLGNR"),
              (Rows{{"A", "een", "rood"}, {"A", "twee", "blauw"}}));
}

}  // namespace
}  // namespace brugwerk
