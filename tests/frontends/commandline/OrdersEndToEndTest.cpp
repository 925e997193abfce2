// The order modes as a user meets them: the real `brugwerk` over workbooks
// and text files written here, and over the order examples of scripts/demo
// (among them the .xls workbook of purchase orders). Every run is checked on
// its exit code, the lines of its log and what it stored.
#include "db/Database.h"
#include "frontends/commandline/ProgramHome.h"
#include "support/OrderData.h"
#include "support/TempFolder.h"
#include "support/Workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace brugwerk {
namespace {

using test::Joined;
using test::ProgramStarted;
using test::TextCell;
using test::NumberCell;
using test::DateCell;
using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Runs order definitions against a Saldo that already holds the customer, supplier and articles
// that the order rows refer to.
class OrderProgram : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The definitions map Kleur as a free field of ARTIKEL, and the stored value is read back
        // from OPDRACHTREGEL.VVKleur.
        home.Saldo().DefineFreeField("ARTIKEL", "Kleur", saldo::server::FreeFieldType::Text, 10, true);
        auto administration = home.Saldo().Open();
        test::AddCustomer(*administration, "D1", "Jansen BV", {"Piet Jansen"});
        // The inkooporder test expects the currency, delivery terms and payment terms of new
        // orders to match this supplier's USD, FRANCO and 30.
        test::AddSupplier(*administration, "C1", "Groothandel", "USD", "FRANCO", "30");
        test::AddArticle(*administration, "A1", "Schroef");
        test::AddArticle(*administration, "A2", "Moer");
    }

    // Runs and checks the program's exit, its error output and its log.
    void ExpectRun(const Lines& arguments, const Lines& rowLines, int added, int deleted, int failed) {
        const test::ProgramRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Errors, "");
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines(rowLines, added, 0, deleted, failed)));
    }

    Rows Select(const std::string& sql) { return home.Saldo().Select(sql); }
};

// Row 2 uses the lower-case type "v", stored as ORDERTYPE 2. Row 3's type "q" is refused and row
// 4's article A9 does not exist, so the run adds 1 and fails 2.
TEST_F(OrderProgram, FactuuropdrachtenFromAWorkbookAndDeletedFromATextFile) {
    const std::string workbook = home.File("opdrachten.xlsx");
    test::WriteWorkbook(workbook, {{"Opdrachten",
                                    {{TextCell("Nummer"), TextCell("Debiteur"), TextCell("Datum"), TextCell("Type"),
                                      TextCell("Artikel 1"), TextCell("Aantal 1"), TextCell("Artikel 2"),
                                      TextCell("Prijs 2"), TextCell("Kleur")},
                                     {TextCell("O1"), TextCell("D1"), DateCell(2024, 2, 29), TextCell("v"),
                                      TextCell("A1"), NumberCell(2.5), TextCell("A2"), NumberCell(0.75), TextCell("rood")},
                                     {TextCell("O2"), TextCell("D1"), DateCell(2024, 3, 1), TextCell("q"), TextCell("A1")},
                                     {TextCell("O3"), TextCell("D1"), DateCell(2024, 3, 1), TextCell("F"),
                                      TextCell("A9"), NumberCell(1)}}}});
    // Here actie 1 adds; the line columns are numbered, so one row holds two order lines.
    const std::string adding = home.WriteDefinition("opdrachten.imp", R"(mode "Factuuropdrachten"
actie 1
eerste-rij 2
koppeling saldoveld="Opdrachtnummer" kolom="A"
koppeling saldoveld="Debiteurnummer" kolom="B" verplicht=1
koppeling saldoveld="Opdrachtdatum" kolom="C"
koppeling saldoveld="Opdrachttype" kolom="D"
koppeling saldoveld="Regel 1 artikelnummer" kolom="E"
koppeling saldoveld="Regel 1 aantal besteld" kolom="F"
koppeling saldoveld="Regel 2 artikelnummer" kolom="G"
koppeling saldoveld="Regel 2 prijs" kolom="H"
koppeling saldoveld="Kleur" kolom="I" vrijveld=1 vrijveldtabel="ARTIKEL"
)");
    ExpectRun({adding, "DEMO", workbook, "-df", "dd-mm-yyyy"},
              {"Fout: Regel 3: Er is een ongeldig ordertype opgegeven. Geldige ordertypes zijn: V (verkooporder), F "
               "(factuuropdracht), D (dienstopdracht).",
               "Fout: Regel 4: Artikel (A9) niet gevonden."},
              1, 0, 2);
    EXPECT_EQ(Select("SELECT CDOPDRACHT, ORDERTYPE, OPDRACHTDATUM, CDDEBITEUR FROM OPDRACHT"),
              (Rows{{"O1", "2", "2024-02-29", "D1"}}));
    EXPECT_EQ(Select("SELECT VOLGNR, CDARTIKEL, AANTAL_BESTELD, PRIJS, PRIJS_AUTOMATISCH, VVKleur FROM OPDRACHTREGEL "
                     "ORDER BY VOLGNR"),
              (Rows{{"1", "A1", "2.5", "", "J", "rood"}, {"2", "A2", "", "0.75", "N", "rood"}}));

    const std::string text = home.File("weg.csv");
    // O1 appears twice: the first row deletes it and the second row (row 3) no longer finds it, so
    // the run deletes 1 and fails 1.
    test::WriteFile(text, "Opdrachtnummer\nO1\nO1\n");
    const std::string deleting = home.WriteDefinition("weg.imp", R"(mode "Factuuropdrachten"
actie 3
eerste-rij 2
koppeling saldoveld="Opdrachtnummer" kolom="A" verplicht=1
)");
    ExpectRun({deleting, "DEMO", text, "-wbnst", "1"}, {"Fout: Regel 3: Factuuropdracht (O1) niet gevonden."}, 0, 1, 1);
    // Deleting the order removed its lines as well.
    EXPECT_EQ(Select("SELECT COUNT(*) FROM OPDRACHTREGEL"), (Rows{{"0"}}));
}

TEST_F(OrderProgram, FactuuropdrachtenMeerdereRegelsFromAWorkbook) {
    const std::string workbook = home.File("regels.xlsx");
    auto row = [](const std::string& number, const std::string& debtor, const std::string& article, double quantity) {
        // An empty string gives a default cell rather than an empty text cell.
        std::vector<test::WorkbookCell> cells{number.empty() ? test::WorkbookCell{} : TextCell(number),
                                              debtor.empty() ? test::WorkbookCell{} : TextCell(debtor), TextCell(article),
                                              NumberCell(quantity)};
        return cells;
    };
    test::WriteWorkbook(workbook, {{"Regels",
                                    {{TextCell("Opdracht"), TextCell("Debiteur"), TextCell("Artikel"), TextCell("Aantal")},
                                     row("A", "D1", "A1", 1), row("", "", "A9", 2), row("", "", "A2", 3),
                                     row("B", "D1", "A2", 4)}}});
    const std::string definition = home.WriteDefinition("regels.imp", R"(mode "Factuuropdrachten meerdere regels"
actie 1
eerste-rij 2
koppeling saldoveld="Opdrachtnummer" kolom="A"
koppeling saldoveld="Debiteurnummer" kolom="B"
koppeling saldoveld="Regel artikelnummer" kolom="C"
koppeling saldoveld="Regel aantal besteld" kolom="D"
)");
    // Two orders are added, A and B, and the one failure is the A9 line.
    ExpectRun({definition, "DEMO", workbook}, {"Fout: Regel 3: Artikel (A9) niet gevonden."}, 2, 0, 1);
    EXPECT_EQ(Select("SELECT CDOPDRACHT, VOLGNR, CDARTIKEL, AANTAL_BESTELD FROM OPDRACHTREGEL ORDER BY CDOPDRACHT, VOLGNR"),
              (Rows{{"A", "1", "A1", "1"}, {"A", "2", "A2", "3"}, {"B", "1", "A2", "4"}}));
}

TEST_F(OrderProgram, InkoopordersFromATextFileAndDeletedByNumber) {
    const std::string text = home.File("inkoop.csv");
    test::WriteFile(text,
                    "Nummer;Crediteur;Artikel;Aantal;Prijs\n"
                    "P1;C1;A1;10;1,25\n"
                    "P1;;A2;5;0,5\n"
                    "P2;C9;A1;1;1\n"
                    "P3;C1;A2;2;\n");
    // Row 3 has an empty creditor and continues P1 as its second line.
    const std::string adding = home.WriteDefinition("inkoop.imp", R"(mode "Inkooporders"
actie 1
eerste-rij 2
koppeling saldoveld="Inkoopordernummer" kolom="A"
koppeling saldoveld="Crediteurnummer" kolom="B"
koppeling saldoveld="Regel artikelnummer" kolom="C"
koppeling saldoveld="Regel aantal besteld" kolom="D"
koppeling saldoveld="Regel prijs" kolom="E"
)");
    // The "-ndef ," option makes "1,25" read as 1.25. P2 fails on the unknown creditor C9, and
    // P3's empty price stays empty.
    ExpectRun({adding, "DEMO", text, "-wbnst", "1", "-ndef", ","}, {"Fout: Regel 4: Crediteur (C9) niet gevonden."}, 2,
              0, 1);
    EXPECT_EQ(Select("SELECT CDINKOOPORDER, CDCREDITEUR, CDVALUTA, CDLEVCOND, CDBETCOND FROM INKOOPORDER ORDER BY 1"),
              (Rows{{"P1", "C1", "USD", "FRANCO", "30"}, {"P3", "C1", "USD", "FRANCO", "30"}}));
    EXPECT_EQ(Select("SELECT CDINKOOPORDER, CDARTIKEL, AANTAL, PRIJS FROM INKOOPORDERREGEL ORDER BY 1, VOLGNR"),
              (Rows{{"P1", "A1", "10", "1.25"}, {"P1", "A2", "5", "0.5"}, {"P3", "A2", "2", ""}}));

    const std::string numbers = home.File("weg.csv");
    test::WriteFile(numbers, "Nummer\nP1\nP1\n");
    const std::string deleting = home.WriteDefinition("weg.imp", R"(mode "Inkooporders"
actie 3
eerste-rij 2
koppeling saldoveld="Inkoopordernummer" kolom="A" verplicht=1
)");
    // The second P1 row finds nothing left to delete and fails with the message for a missing
    // order.
    ExpectRun({deleting, "DEMO", numbers, "-wbnst", "1"}, {"Fout: Regel 3: Inkooporder P1 bestaat niet."}, 0, 1, 1);
    // Only the lines of P3, which was never deleted, remain.
    EXPECT_EQ(Select("SELECT CDINKOOPORDER FROM INKOOPORDERREGEL"), (Rows{{"P3"}}));
}

// The order parts of scripts/demo: definitions made from examples/*.txt with
// brugwerk-definitie, run over the example workbooks (.xlsx and .xls) and
// text file, after the examples' own debtors, creditors and articles.
TEST(OrderDemonstration, TheOrderExamplesImportAsTheDemonstrationShowsThem) {
    // This test builds its own home without the fixture, so it writes the settings itself before
    // running anything.
    test::ProgramHome home;
    home.WriteSettings();
    const std::string examples = std::string(BRUGWERK_SOURCE_DIR) + "/examples/";
    // The free field is 20 characters wide here, while the fixture uses 10.
    home.Saldo().DefineFreeField("ARTIKEL", "Kleur", saldo::server::FreeFieldType::Text, 20, true);
    {
        // Only lines that start with INSERT are run, each cut at its last ';'. Every seed
        // statement must therefore fit on one line, and other statements in the file are skipped.
        std::istringstream seed(test::ReadFile(examples + "orders-basis.sql"));
        // The block scope closes this connection before the program is run.
        db::Connection connection(home.Saldo().AdministrationConnectionString());
        for (std::string line; std::getline(seed, line);) {
            if (line.rfind("INSERT", 0) == 0) connection.Execute(line.substr(0, line.rfind(';')));
        }
    }
    // All four definitions are made before any run, and a failure stops the test.
    for (const std::string name :
         {"factuuropdrachten", "factuuropdrachten-meerdere-regels", "inkooporders", "inkooporders-verwijderen"}) {
        const test::ChildResult made =
            test::RunChild(BRUGWERK_DEFINITIE_PATH, {"maak", examples + name + ".txt", home.File(name + ".imp")});
        ASSERT_EQ(made.ExitCode, 0) << made.Errors;
    }
    // The fixed prefix of a norm failure on a factuuropdracht.
    const std::string norm = "De factuuropdracht voldoet niet aan de norm: ";
    const struct {
        Lines Arguments;
        Lines Expected;
    } runs[] = {
        {{home.File("factuuropdrachten.imp"), "DEMO", examples + "factuuropdrachten.xlsx", "-df", "dd-mm-yyyy"},
         home.RunLines({"Fout: Regel 5: Debiteur D9999 bestaat niet.",
                        "Fout: Regel 6: Er is een ongeldig ordertype opgegeven. Geldige ordertypes zijn: V "
                        "(verkooporder), F (factuuropdracht), D (dienstopdracht).",
                        "Fout: Regel 7: Artikel (ZADEL) niet gevonden."},
                       3, 0, 0, 3)},
        {{home.File("factuuropdrachten-meerdere-regels.imp"), "DEMO",
          examples + "factuuropdrachten-meerdere-regels.xlsx"},
         home.RunLines({"Fout: Regel 6: Artikel (ZADEL) niet gevonden.",
                        "Fout: Regel 9: Verplicht veld: Debiteurnummer is niet gevuld.",
                        "Fout: Regel 10: " + norm + "Debiteur is verplicht."},
                       4, 0, 0, 3)},
        {{home.File("inkooporders.imp"), "DEMO", examples + "inkooporders.xls", "-df", "dd-mm-yyyy"},
         home.RunLines({"Fout: Regel 6: Crediteur (C9999) niet gevonden.",
                        "Fout: Regel 7: De inkooporder voldoet niet aan de norm: Inkooporderregel 1: Het aantal van een "
                        "artikelregel moet groter dan 0 zijn."},
                       3, 0, 0, 2)},
        {{home.File("inkooporders-verwijderen.imp"), "DEMO", examples + "inkooporders-verwijderen.csv", "-wbnst", "1"},
         home.RunLines({"Fout: Regel 3: Inkooporder I-3999 bestaat niet."}, 0, 0, 1, 1)},
    };
    // The four runs share one database and go in the order listed.
    for (const auto& r : runs) {
        SCOPED_TRACE(::testing::PrintToString(r.Arguments));
        test::ProgramRun run = home.Run(r.Arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Errors, "");
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, r.Expected));
    }
    // The LEFT JOIN keeps orders that have no lines and counts them as 0, so a header stored
    // without lines would show up here.
    EXPECT_EQ(home.Saldo().Select("SELECT CDOPDRACHT, COUNT(R.VOLGNR) FROM OPDRACHT O LEFT JOIN OPDRACHTREGEL R USING "
                                  "(CDOPDRACHT) GROUP BY CDOPDRACHT ORDER BY CDOPDRACHT"),
              (Rows{{"F-1001", "2"}, {"F-1002", "1"}, {"F-1003", "3"}, {"M-2001", "3"}, {"M-2002", "2"},
                    {"M-2003", "1"}, {"M-2005", "1"}}));
    // The first line of M-2001, ONDERHOUD, has no colour, while the other two carry the colour
    // from their own rows.
    EXPECT_EQ(home.Saldo().Select("SELECT CDARTIKEL, VVKleur FROM OPDRACHTREGEL WHERE CDOPDRACHT = 'M-2001' ORDER BY VOLGNR"),
              (Rows{{"ONDERHOUD", ""}, {"BAND-28", "zwart"}, {"KETTING", "zilver"}}));
    // Purchase orders are counted per order together with the currency each one got.
    EXPECT_EQ(home.Saldo().Select("SELECT I.CDINKOOPORDER, CDVALUTA, COUNT(R.VOLGNR) FROM INKOOPORDER I LEFT JOIN "
                                  "INKOOPORDERREGEL R USING (CDINKOOPORDER) GROUP BY I.CDINKOOPORDER, CDVALUTA ORDER BY 1"),
              (Rows{{"I-3001", "EUR", "3"}, {"I-3002", "USD", "1"}}));
}

}  // namespace
}  // namespace brugwerk
