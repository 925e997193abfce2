// The demonstration of scripts/demo, run as the script runs it, so that it
// cannot break unnoticed.
#include "frontends/commandline/ProgramHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using test::Joined;
using test::ProgramStarted;
using Lines = std::vector<std::string>;

// Each test uses the fixture's home to run the program and to read the Saldo data.
class Demonstration : public test::ProgramTest {};

// The demonstration of scripts/demo: definitions made from examples/*.txt
// with brugwerk-definitie, the example workbook and text file imported twice.
TEST_F(Demonstration, TheDemonstrationImportsTheExamples) {
    const std::string examples = std::string(BRUGWERK_SOURCE_DIR) + "/examples/";
    // The example definitions fill the free field Branche on RELATIE, so it must exist before any
    // import. The query below reads it back as VVBranche.
    home.Saldo().DefineFreeField("RELATIE", "Branche", saldo::server::FreeFieldType::Text, 30);
    // The definitions are built by the child program brugwerk-definitie from the example texts; a
    // failure stops the test, since every run needs them.
    for (const std::string name : {"relaties-xlsx", "relaties-csv"}) {
        const test::ChildResult made =
            test::RunChild(BRUGWERK_DEFINITIE_PATH, {"maak", examples + name + ".txt", home.File(name + ".imp")});
        ASSERT_EQ(made.ExitCode, 0) << made.Errors;
    }
    // The workbook run passes a date format with -df; the text run passes "1" through -wbnst, the
    // option that sets the worksheet or delimiter.
    const Lines workbook{home.File("relaties-xlsx.imp"), "DEMO", examples + "relaties.xlsx", "-df", "dd-mm-yyyy"};
    const Lines text{home.File("relaties-csv.imp"), "DEMO", examples + "relaties.csv", "-wbnst", "1"};
    const std::string notValid = "Fout: Regel 7: De relatie voldoet niet aan de norm: Zoeknaam is verplicht.";
    const std::string noSearchName = "Fout: Regel 5: De relatie voldoet niet aan de norm: Zoeknaam is verplicht.";
    const std::string unknownLanguage = "Fout: Regel 4: Taal (QQ) niet gevonden.";
    const std::string unknownCountry = "Fout: Regel 6: Land (XX) niet gevonden.";
    // Builds the failure line for a text row whose organisation number was already stored by an
    // earlier run.
    auto exists = [](int row, int number) {
        return "Fout: Regel " + std::to_string(row) + ": De relatie voldoet niet aan de norm: Relatie met "
               "Organisatienummer " + std::to_string(number) + " bestaat al.";
    };
    // Arguments is held by reference so that the repeated runs reuse the same two argument lists.
    const struct {
        const Lines& Arguments;
        Lines Expected;
    } runs[] = {
        {workbook, home.RunLines({unknownCountry, notValid}, 5, 0, 0, 2)},
        {text, home.RunLines({unknownLanguage, noSearchName}, 3, 0, 0, 2)},
        // Again: the workbook changes what exists, the text file only adds.
        {workbook, home.RunLines({unknownCountry, notValid}, 0, 5, 0, 2)},
        {text, home.RunLines({exists(2, 200), exists(3, 201), unknownLanguage, noSearchName, exists(6, 204)},
                             0, 0, 0, 5)},
    };
    // The runs go in order against one database, so the counts of each run depend on those before
    // it.
    for (const auto& r : runs) {
        SCOPED_TRACE(::testing::PrintToString(r.Arguments));
        test::ProgramRun run = home.Run(r.Arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Errors, "");
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, r.Expected));
    }
    // The program writes back the administration it used into brugwerk.ini.
    EXPECT_EQ(home.LastAdministration(), "DEMO");
    // The relations numbered 100 to 106 come from the workbook and those numbered 200 to 204 from
    // the text file. Rows that failed in every run leave no record.
    EXPECT_THAT(home.Saldo().Select("SELECT CDRELATIE, NAAM, KVKDATUM, VVBranche FROM RELATIE ORDER BY CDRELATIE"),
                ElementsAre(ElementsAre("100", "Bakkerij De Korenaar", "2011-03-14", "Voeding"),
                            ElementsAre("101", "Fietsenmakerij Van Dam", "", "Detailhandel"),
                            ElementsAre("102", "Brasserie Le Coq", "2015-09-01", "Horeca"),
                            ElementsAre("103", "Müller Maschinenbau GmbH", "", "Industrie"),
                            ElementsAre("106", "Drukkerij Het Anker", "2019-12-31", "Grafisch"),
                            ElementsAre("200", "Tuincentrum De Linde", "", "Onbekend"),
                            ElementsAre("201", "Café 't Hoekje", "", "Onbekend"),
                            ElementsAre("204", "Schildersbedrijf \"De Kwast\"", "", "Onbekend")));
}

}  // namespace
}  // namespace brugwerk
