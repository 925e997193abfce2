// The unattended front end as a user meets it: the real `brugwerk` program,
// started as a child process over a BRUGWERK_HOME with the embedded server,
// a settings file and definitions. Every run is checked on its exit code,
// standard error, the lines of its log file (which ProgramHome::Run compares
// with the console) and what it stored.
#include "frontends/commandline/ProgramHome.h"
#include "support/TempFolder.h"
#include "support/Workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Joined;
using test::ProgramStarted;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

const std::string XlsFixture = std::string(BRUGWERK_SOURCE_DIR) + "/tests/sources/fixtures/fixture.xls";

// Zoeknaam from column A, Naam from column B, data from row 2 on.
const std::string AddSearchNameAndName = R"(mode "Relaties"
actie 1
eerste-rij 2
koppeling saldoveld="Zoeknaam" kolom="A"
koppeling saldoveld="Naam" kolom="B"
)";

const std::string ModeNotFound =
    "Fout: Er is een fout opgetreden tijdens het importeren. De juiste importmode kon niet gevonden worden.";

// A workbook with one worksheet: a header row and one data row per search name.
void WriteOrganisations(const std::string& path, const std::vector<std::string>& searchNames,
                        const std::string& sheet = "Blad1") {
    test::WorksheetTable table{sheet, {{test::TextCell("Zoeknaam"), test::TextCell("Naam")}}};
    for (const std::string& name : searchNames) {
        table.Rows.push_back({test::TextCell(name), test::TextCell("Naam van " + name)});
    }
    test::WriteWorkbook(path, {table});
}

// Removes an environment variable for the life of the object.
class UnsetEnvironment {
public:
    explicit UnsetEnvironment(std::string name) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        unsetenv(name_.c_str());
    }
    ~UnsetEnvironment() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

class CommandLineEndToEnd : public ::testing::Test {
protected:
    test::ProgramHome home;

    void SetUp() override { home.WriteSettings(); }
};

TEST_F(CommandLineEndToEnd, ADirectoryImportsItsVisibleMatchingFilesInDirectoryOrder) {
    const fs::path source = home.Path() / "bron";
    fs::create_directory(source);
    fs::copy_file(XlsFixture, source / "a.xls");   // A1 and B2, around a blank row
    WriteOrganisations((source / "b.XLSX").string(), {"B-EEN"});
    test::WriteFile((source / "c.csv").string(), "Zoeknaam;Naam\nC-EEN;Een\nC-TWEE;Twee\nC-DRIE;Drie\n");
    test::WriteFile((source / "f.txt").string(), "F-EEN;Een\n");
    fs::copy_file(XlsFixture, source / ".d.xls");
    fs::create_directory(source / "e.xls");
    fs::copy_file(XlsFixture, source / "e.xls" / "g.xls");
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);

    struct FileOutcome {
        int Added;
        Lines SearchNames;
    };
    const std::map<std::string, FileOutcome> outcomes{
        {"a.xls", {2, {"A1", "B2"}}},
        {"b.XLSX", {1, {"B-EEN"}}},
        {"c.csv", {3, {"C-DRIE", "C-EEN", "C-TWEE"}}},
        // Neither a workbook nor a text file: nothing is read.
        {"f.txt", {0, {}}},
    };
    const struct {
        Lines Options;
        Lines Imported;   // in any order; the run follows the directory
    } cases[] = {
        {{}, {"a.xls", "b.XLSX"}},
        {{"-ef", ".xls|.xlsx|.csv"}, {"a.xls", "b.XLSX", "c.csv"}},
        {{"-ef", ".CSV|.txt"}, {"c.csv", "f.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options));
        Lines expected{ProgramStarted};
        Lines names;
        for (const auto& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (std::find(c.Imported.begin(), c.Imported.end(), name) == c.Imported.end()) continue;
            expected = Joined(expected, home.RunLines({}, outcomes.at(name).Added, 0, 0, 0));
            names = Joined(names, outcomes.at(name).SearchNames);
        }
        std::sort(names.begin(), names.end());

        test::ProgramRun run = home.Run(Joined({definition, "DEMO", source.string()}, c.Options));
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Errors, "");
        EXPECT_EQ(run.Lines, expected);
        EXPECT_EQ(home.SearchNames(), names);
        home.Saldo().Execute("DELETE FROM RELATIE");
    }

    // Imported files stay where and as they are.
    EXPECT_EQ(test::ReadFile((source / "a.xls").string()), test::ReadFile(XlsFixture));
    EXPECT_EQ(test::ReadFile((source / "c.csv").string()), "Zoeknaam;Naam\nC-EEN;Een\nC-TWEE;Twee\nC-DRIE;Drie\n");
    EXPECT_TRUE(fs::is_regular_file(source / "b.XLSX"));
}

TEST_F(CommandLineEndToEnd, TheDelimiterOfATextFileComesFromWbnst) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string file = home.File("relaties.csv");
    const struct {
        Lines Options;
        char Delimiter;      // of the file
        Lines Stored;        // ZOEKNAAM, NAAM
    } cases[] = {
        {{}, ';', {"CSV", "Naam"}},
        {{"-wbnst", "1"}, ';', {"CSV", "Naam"}},
        {{"-wbnst", "2"}, ',', {"CSV", "Naam"}},
        {{"-wbnst", "3"}, '\t', {"CSV", "Naam"}},
        {{"-wbnst", "2", "-nswr"}, ',', {"CSV", "Naam"}},
        // A file read with another delimiter than its own: one column.
        {{"-wbnst", "2"}, ';', {"CSV;Naam", ""}},
        {{"-wbnst", "1"}, ',', {"CSV,Naam", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options) + " over a file delimited by '" +
                     std::string(1, c.Delimiter) + "'");
        test::WriteFile(file, std::string("Zoeknaam") + c.Delimiter + "Naam\nCSV" + c.Delimiter + "Naam\n");
        test::ProgramRun run = home.Run(Joined({definition, "DEMO", file}, c.Options));
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines({}, 1, 0, 0, 0)));
        EXPECT_THAT(home.Saldo().Select("SELECT ZOEKNAAM, NAAM FROM RELATIE"), ElementsAre(c.Stored));
        home.Saldo().Execute("DELETE FROM RELATIE");
    }
}

TEST_F(CommandLineEndToEnd, WbnstChoosesTheWorksheetByItsExactName) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string file = home.File("bladen.xlsx");
    test::WriteWorkbook(file, {{"Eerste", {{test::TextCell("Zoeknaam")}, {test::TextCell("EERSTE")}}},
                               {"Tweede", {{test::TextCell("Zoeknaam")}, {test::TextCell("TWEEDE")}}}});
    const struct {
        Lines Options;
        std::string Stored;
    } cases[] = {
        {{}, "EERSTE"},
        {{"-wbnst", "Tweede"}, "TWEEDE"},
        {{"-wbnst", "Onbekend"}, "EERSTE"},   // no such worksheet: the first
        {{"-wbnst", "tweede"}, "EERSTE"},     // names are compared exactly
        {{"-wbnst", "Tweede", "-wbnst", "Eerste"}, "EERSTE"},   // the last occurrence counts
        {{"-wbnst"}, "EERSTE"},               // no value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options));
        test::ProgramRun run = home.Run(Joined({definition, "DEMO", file}, c.Options));
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines({}, 1, 0, 0, 0)));
        EXPECT_THAT(home.SearchNames(), ElementsAre(c.Stored));
        home.Saldo().Execute("DELETE FROM RELATIE");
    }
}

TEST_F(CommandLineEndToEnd, NswrKeepsBlankRowsOfAWorkbookAlsoAsTheLastParameter) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string file = home.File("artikelen.xls");
    fs::copy_file(XlsFixture, file);   // rows 2 and 4 hold data, row 3 only a formatted cell
    const Lines blankRowFails{"Fout: Regel 3: De relatie voldoet niet aan de norm: "
                              "Zoeknaam is verplicht."};
    const struct {
        Lines Options;
        Lines RowLines;
        int Failed;
    } cases[] = {
        {{}, {}, 0},
        {{"-nswr"}, blankRowFails, 1},
        {{"-df", "dd-mm-yyyy", "-nswr"}, blankRowFails, 1},
        {{"-nswr", "-df", "dd-mm-yyyy"}, blankRowFails, 1},
        {{"-df", "-nswr"}, blankRowFails, 1},   // a value that is an option acts as one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options));
        test::ProgramRun run = home.Run(Joined({definition, "DEMO", file}, c.Options));
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines(c.RowLines, 2, 0, 0, c.Failed)));
        EXPECT_THAT(home.SearchNames(), ElementsAre("A1", "B2"));
        home.Saldo().Execute("DELETE FROM RELATIE");
    }
}

TEST_F(CommandLineEndToEnd, EndConditionsLogOneErrorLineAndEndNormally) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});
    const std::string missingDefinition = home.File("ontbreekt.imp");
    const std::string missingSource = home.File("ontbreekt.xlsx");
    const std::string noDefinition =
        "Fout: Importdefinitie kan niet geopend worden omdat het bestand niet gevonden kan worden: ";
    const std::string noSource = "Fout: Bronbestand/directory kan niet gevonden worden: ";
    const struct {
        Lines Arguments;
        std::string Line;
    } cases[] = {
        {{missingDefinition, "DEMO", source}, noDefinition + missingDefinition},
        {{home.Path().string(), "DEMO", source}, noDefinition + home.Path().string()},   // a folder
        {{missingDefinition, "DEMO", missingSource}, noDefinition + missingDefinition},
        {{definition, "DEMO", missingSource}, noSource + missingSource},
        {{definition, "DEMO", missingSource, "-nswr"}, noSource + missingSource},
        {{definition}, noSource},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        test::ProgramRun run = home.Run(c.Arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Errors, "");
        EXPECT_EQ(run.Lines, (Lines{ProgramStarted, c.Line}));
        // The invocation ended before the administration was chosen.
        EXPECT_EQ(home.LastAdministration(), "VORIGE");
        EXPECT_THAT(home.SearchNames(), IsEmpty());
    }
}

TEST_F(CommandLineEndToEnd, WithoutTheServerOnlyThatIsLogged) {
    const std::string other = home.File("ander.conf");
    test::WriteFile(other, "# geen systeemdatabase\nadministratie = sqlite3://db=%MAP%/%DBNAME%.db\n");
    test::TempFolder emptyHome;
    const Lines expected{ProgramStarted,
                         "Fout: Saldo Business Connector is niet geïnstalleerd op deze computer. Installeer deze "
                         "eerst."};
    // The definition and the source are missing too; the server is looked at first.
    const Lines arguments{home.File("ontbreekt.imp"), "DEMO", home.File("ontbreekt.xlsx")};
    {
        SCOPED_TRACE("SALDO_CONFIG names no file");
        test::ScopedEnvironment config("SALDO_CONFIG", home.File("ontbreekt.conf"));
        test::ProgramRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Lines, expected);
    }
    {
        SCOPED_TRACE("SALDO_CONFIG names no system database");
        test::ScopedEnvironment config("SALDO_CONFIG", other);
        test::ProgramRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Lines, expected);
    }
    {
        SCOPED_TRACE("no saldo.conf in BRUGWERK_HOME");
        UnsetEnvironment config("SALDO_CONFIG");
        test::ScopedEnvironment data("BRUGWERK_HOME", emptyHome.Path().string());
        test::ProgramRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Errors, "");
        EXPECT_EQ(run.Lines, expected);
    }
}

TEST_F(CommandLineEndToEnd, AnUnregisteredModeFailsEveryFileOfADirectory) {
    const fs::path source = home.Path() / "bron";
    fs::create_directory(source);
    WriteOrganisations((source / "a.xlsx").string(), {"A"});
    fs::copy_file(XlsFixture, source / "b.xls");
    WriteOrganisations((source / "c.xlsx").string(), {"C"});
    // A file that is no definition reads as an empty one: no mode.
    const std::string noDefinition = home.File("geen.imp");
    test::WriteFile(noDefinition, "geen importdefinitie");
    for (const std::string mode : {"Onbekend", "relaties", ""}) {   // mode names match exactly
        SCOPED_TRACE(mode);
        std::string text = AddSearchNameAndName;
        text.replace(text.find("Relaties"), 8, mode);
        const std::string definition = mode.empty() ? noDefinition : home.WriteDefinition("onbekend.imp", text);
        test::ProgramRun run = home.Run({definition, "DEMO", source.string()});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Lines, (Lines{ProgramStarted, ModeNotFound, ModeNotFound, ModeNotFound}));
        EXPECT_THAT(home.SearchNames(), IsEmpty());
        EXPECT_EQ(home.LastAdministration(), "DEMO");
    }
}

TEST_F(CommandLineEndToEnd, UnhandledErrorsEndTheProgramWithExitCodeOne) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string csv = home.File("relaties.csv");
    test::WriteFile(csv, "Zoeknaam;Naam\nCSV;Naam\n");
    const std::string damaged = home.File("kapot.xlsx");
    test::WriteFile(damaged, "geen werkmap");
    const struct {
        Lines Arguments;
        std::string Message;
        std::string LastAdministration;
    } cases[] = {
        {{definition, "DEMO", csv, "-wbnst", "x"}, "'x' is geen geldige code voor het scheidingsteken (-wbnst).",
         "DEMO"},
        {{definition, "DEMO", csv, "-wbnst", "2x"}, "'2x' is geen geldige code voor het scheidingsteken (-wbnst).",
         "DEMO"},
        {{definition, "DEMO", damaged}, "Het bestand '" + damaged + "' is geen geldige Excel-werkmap.", "DEMO"},
        // A name that would leave the data folder is refused before anything is written.
        {{definition, "../DEMO", csv},
         "Ongeldige administratie: \"../DEMO\". De naam mag geen spaties, aanhalingstekens of de tekens ; = / \\ "
         "bevatten.",
         "VORIGE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        test::ProgramRun run = home.Run(c.Arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Errors, c.Message + "\n");
        EXPECT_EQ(run.Lines, (Lines{ProgramStarted, "Fout: " + c.Message}));
        EXPECT_EQ(home.LastAdministration(), c.LastAdministration);
        EXPECT_THAT(home.SearchNames(), IsEmpty());
        home.WriteSettings();
    }
}

TEST_F(CommandLineEndToEnd, AWritingConnectionThatCannotBeOpenedEndsTheProgramWithExitCodeOne) {
    home.WriteSettings("sqlite3://db=" + home.File("ontbreekt") + "/%ADMINISTRATIE%.db");
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});
    test::ProgramRun run = home.Run({definition, "DEMO", source});
    EXPECT_EQ(run.ExitCode, 1);
    const std::string message = "Er is een fout opgetreden tijdens het verbinden met de database: ";
    EXPECT_EQ(run.Errors.rfind(message, 0), 0u) << run.Errors;
    EXPECT_GT(run.Errors.size(), message.size() + 1) << "the database's own reason is missing";
    EXPECT_EQ(run.Lines, (Lines{ProgramStarted, "Fout: " + run.Errors.substr(0, run.Errors.size() - 1)}));
    // The administration was recorded before the connection was tried.
    EXPECT_EQ(home.LastAdministration(), "DEMO");
    EXPECT_THAT(home.SearchNames(), IsEmpty());
}

TEST_F(CommandLineEndToEnd, WithoutStandardOutputTheLogStaysCleanAndTheProgramFails) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});
    test::ProgramRun run = home.Run({definition, "DEMO", source}, true);
    const std::string message = "De uitvoer naar de console kan niet geschreven worden.";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors, message + "\n");
    // Each line once: the console echo did not end up in the log file.
    EXPECT_EQ(run.Lines, (Lines{ProgramStarted, "Fout: " + message}));
    EXPECT_THAT(home.SearchNames(), IsEmpty());
}

TEST_F(CommandLineEndToEnd, OnFirstStartTheTemplateBesideTheProgramBecomesTheSettingsFile) {
    const fs::path settings = home.Path() / "brugwerk.ini";
    fs::remove(settings);
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});

    // The template knows no user, so the server refuses the run; its
    // connection strings find the administration in the data folder.
    test::ProgramRun run = home.Run({definition, "DEMO", source});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Lines,
              Joined({ProgramStarted},
                     home.RunLines({"Fout: Verbinden met Saldo is mislukt. Mogelijk zijn gebruikersnaam en wachtwoord "
                                    "niet goed ingesteld. U kunt dit configureren in het Instellingen venster."},
                                   0, 0, 0, 0)));
    ASSERT_TRUE(fs::is_regular_file(settings));
    EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(home.LastAdministration(), "DEMO");

    // The user's copy is kept and read from then on.
    std::string text = test::ReadFile(settings.string());
    for (const std::string key : {"SaldoGebruikersnaam=", "SaldoWachtwoord="}) {
        text.insert(text.find(key) + key.size(), "demo");
    }
    test::WriteFile(settings.string(), text);
    run = home.Run({definition, "DEMO", source});
    EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines({}, 1, 0, 0, 0)));
    EXPECT_THAT(home.SearchNames(), ElementsAre("EEN"));
}

// The demonstration of scripts/demo: definitions made from examples/*.txt
// with brugwerk-definitie, the example workbook and text file imported twice.
TEST_F(CommandLineEndToEnd, TheDemonstrationImportsTheExamples) {
    const std::string examples = std::string(BRUGWERK_SOURCE_DIR) + "/examples/";
    home.Saldo().DefineFreeField("RELATIE", "Branche", saldo::server::FreeFieldType::Text, 30);
    for (const std::string name : {"relaties-xlsx", "relaties-csv"}) {
        const test::ChildResult made =
            test::RunChild(BRUGWERK_DEFINITIE_PATH, {"maak", examples + name + ".txt", home.File(name + ".imp")});
        ASSERT_EQ(made.ExitCode, 0) << made.Errors;
    }
    const Lines workbook{home.File("relaties-xlsx.imp"), "DEMO", examples + "relaties.xlsx", "-df", "dd-mm-yyyy"};
    const Lines text{home.File("relaties-csv.imp"), "DEMO", examples + "relaties.csv", "-wbnst", "1"};
    const std::string notValid = "Fout: Regel 7: De relatie voldoet niet aan de norm: Zoeknaam is verplicht.";
    const std::string noSearchName = "Fout: Regel 5: De relatie voldoet niet aan de norm: Zoeknaam is verplicht.";
    const std::string unknownLanguage = "Fout: Regel 4: Taal (QQ) niet gevonden.";
    const std::string unknownCountry = "Fout: Regel 6: Land (XX) niet gevonden.";
    auto exists = [](int row, int number) {
        return "Fout: Regel " + std::to_string(row) + ": De relatie voldoet niet aan de norm: Relatie met "
               "Organisatienummer " + std::to_string(number) + " bestaat al.";
    };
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
    for (const auto& r : runs) {
        SCOPED_TRACE(::testing::PrintToString(r.Arguments));
        test::ProgramRun run = home.Run(r.Arguments);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Errors, "");
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, r.Expected));
    }
    EXPECT_EQ(home.LastAdministration(), "DEMO");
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
