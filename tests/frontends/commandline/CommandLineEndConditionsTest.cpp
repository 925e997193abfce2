// The real `brugwerk` program where an invocation ends early or fails: the
// end conditions it logs, the errors that end it, and the settings file it
// leaves behind. Whatever kept files from being imported gives exit code 1
// with the text on standard error, so that a scheduled job sees it.
#include "frontends/commandline/ProgramHome.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <stdlib.h>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::AddSearchNameAndName;
using test::Joined;
using test::ProgramStarted;
using test::WriteOrganisations;
using test::XlsFixture;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

// The log line for a definition whose mode matches no registered mode; the error stream gets it
// without the 'Fout: ' prefix.
const std::string ModeNotFound =
    "Fout: Er is een fout opgetreden tijdens het importeren. De juiste importmode kon niet gevonden worden.";

// Removes an environment variable for the life of the object.
class UnsetEnvironment {
public:
    // Saves the current value, if any, before removing the variable.
    explicit UnsetEnvironment(std::string name) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        unsetenv(name_.c_str());
    }
    // Restores the variable only when it was set; one that was absent stays absent.
    ~UnsetEnvironment() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    }

private:
    std::string name_;
    // Empty when the variable was not set at construction.
    std::optional<std::string> old_;
};

// Each test runs the program through the fixture's `home`, which also reports the stored search
// names and the last administration.
class CommandLineEndConditions : public test::ProgramTest {};

TEST_F(CommandLineEndConditions, LogOneErrorLineAndExitWithOne) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});
    const std::string missingDefinition = home.File("ontbreekt.imp");
    const std::string missingSource = home.File("ontbreekt.xlsx");
    const std::string noDefinition =
        "Fout: Importdefinitie kan niet geopend worden omdat het bestand niet gevonden kan worden: ";
    const std::string noSource = "Fout: Bronbestand/directory kan niet gevonden worden: ";
    // A folder given as definition is reported as not found. With both files missing the
    // definition is named. With only a definition the source message ends in an empty path.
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
        EXPECT_EQ(run.ExitCode, 1);
        // Strips the six-character 'Fout: ' prefix, since the error stream holds only the message.
        EXPECT_EQ(run.Errors, c.Line.substr(std::string("Fout: ").size()) + "\n");
        EXPECT_EQ(run.Lines, (Lines{ProgramStarted, c.Line}));
        // The invocation ended before the administration was chosen.
        EXPECT_EQ(home.LastAdministration(), "VORIGE");
        // Nothing was stored from the source.
        EXPECT_THAT(home.SearchNames(), IsEmpty());
    }
}

// Three ways of making the server's configuration unavailable all end in the same single message
// and exit code 1.
TEST_F(CommandLineEndConditions, WithoutTheServerOnlyThatIsLogged) {
    const std::string other = home.File("ander.conf");
    // A configuration holding only an administration connection, without a system database entry.
    test::WriteFile(other, "# geen systeemdatabase\nadministratie = sqlite3://db=%MAP%/%DBNAME%.db\n");
    test::TempFolder emptyHome;
    const std::string message =
        "Saldo Business Connector is niet geïnstalleerd op deze computer. Installeer deze eerst.";
    const Lines expected{ProgramStarted, "Fout: " + message};
    // The definition and the source are missing too; the server is looked at first.
    const Lines arguments{home.File("ontbreekt.imp"), "DEMO", home.File("ontbreekt.xlsx")};
    {
        SCOPED_TRACE("SALDO_CONFIG names no file");
        // ScopedEnvironment holds the value only until the end of this block, so the next case
        // starts from the fixture's environment.
        test::ScopedEnvironment config("SALDO_CONFIG", home.File("ontbreekt.conf"));
        test::ProgramRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Errors, message + "\n");
        EXPECT_EQ(run.Lines, expected);
    }
    {
        SCOPED_TRACE("SALDO_CONFIG names no system database");
        test::ScopedEnvironment config("SALDO_CONFIG", other);
        test::ProgramRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Errors, message + "\n");
        EXPECT_EQ(run.Lines, expected);
    }
    {
        SCOPED_TRACE("no saldo.conf in BRUGWERK_HOME");
        // With SALDO_CONFIG absent the configuration is looked for in BRUGWERK_HOME, which points
        // to an empty folder.
        UnsetEnvironment config("SALDO_CONFIG");
        test::ScopedEnvironment data("BRUGWERK_HOME", emptyHome.Path().string());
        test::ProgramRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Errors, message + "\n");
        EXPECT_EQ(run.Lines, expected);
    }
}

// Each file of the source directory fails on its own with the same message: three files give three
// log lines and three error lines.
TEST_F(CommandLineEndConditions, AnUnregisteredModeFailsEveryFileOfADirectory) {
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
        // Replaces the eight characters of 'Relaties' in the definition with the tested mode. The
        // text must contain that word, since a failed find would make replace throw.
        text.replace(text.find("Relaties"), 8, mode);
        // An empty mode runs the non-definition file; the others run the edited copy.
        const std::string definition = mode.empty() ? noDefinition : home.WriteDefinition("onbekend.imp", text);
        test::ProgramRun run = home.Run({definition, "DEMO", source.string()});
        EXPECT_EQ(run.ExitCode, 1);
        const std::string message = ModeNotFound.substr(std::string("Fout: ").size()) + "\n";
        EXPECT_EQ(run.Errors, message + message + message);
        EXPECT_EQ(run.Lines, (Lines{ProgramStarted, ModeNotFound, ModeNotFound, ModeNotFound}));
        EXPECT_THAT(home.SearchNames(), IsEmpty());
        // Unlike a missing file, a failing mode still leaves DEMO as the last administration.
        EXPECT_EQ(home.LastAdministration(), "DEMO");
    }
}

TEST_F(CommandLineEndConditions, UnhandledErrorsEndTheProgramWithExitCodeOne) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string csv = home.File("relaties.csv");
    test::WriteFile(csv, "Zoeknaam;Naam\nCSV;Naam\n");
    const std::string damaged = home.File("kapot.xlsx");
    test::WriteFile(damaged, "geen werkmap");
    // The last column is the administration remembered afterwards: the invalid name keeps the
    // previous 'VORIGE', and the other errors come after DEMO was remembered.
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
        // Rewrites the settings so the next case again starts from 'VORIGE'; without it the fourth
        // case would find the DEMO left by the earlier cases.
        home.WriteSettings();
    }
}

TEST_F(CommandLineEndConditions, AWritingConnectionThatCannotBeOpenedEndsTheProgramWithExitCodeOne) {
    // The connection points into a folder that does not exist, so the database cannot be opened.
    home.WriteSettings("sqlite3://db=" + home.File("ontbreekt") + "/%ADMINISTRATIE%.db");
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});
    test::ProgramRun run = home.Run({definition, "DEMO", source});
    EXPECT_EQ(run.ExitCode, 1);
    const std::string message = "Er is een fout opgetreden tijdens het verbinden met de database: ";
    // rfind at position 0 checks that the error text starts with the message.
    EXPECT_EQ(run.Errors.rfind(message, 0), 0u) << run.Errors;
    // The +1 is the newline, so at least one character of the database's reason must follow the
    // message.
    EXPECT_GT(run.Errors.size(), message.size() + 1) << "the database's own reason is missing";
    // The log line is the error text without its final newline, with the 'Fout: ' prefix.
    EXPECT_EQ(run.Lines, (Lines{ProgramStarted, "Fout: " + run.Errors.substr(0, run.Errors.size() - 1)}));
    // An administration whose database did not open is not remembered.
    EXPECT_EQ(home.LastAdministration(), "VORIGE");
    EXPECT_THAT(home.SearchNames(), IsEmpty());
}

TEST_F(CommandLineEndConditions, AnUnknownAdministrationLeavesNoEmptyDatabaseBehind) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});
    // ANDERE has no database file in the data folder, unlike DEMO.
    test::ProgramRun run = home.Run({definition, "ANDERE", source});
    const std::string message = "Er is een fout opgetreden tijdens het verbinden met de database: De database " +
                                home.File("ANDERE.db") + " bestaat niet.";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors, message + "\n");
    EXPECT_EQ(run.Lines, (Lines{ProgramStarted, "Fout: " + message}));
    // Opening must not create the missing database.
    EXPECT_FALSE(fs::exists(home.File("ANDERE.db")));
    // Nor does the refused name become the last administration.
    EXPECT_EQ(home.LastAdministration(), "VORIGE");
}

TEST_F(CommandLineEndConditions, WithoutStandardOutputTheLogStaysCleanAndTheProgramFails) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});
    // Passing true runs the program without standard output, so writing to the console fails.
    test::ProgramRun run = home.Run({definition, "DEMO", source}, true);
    const std::string message = "De uitvoer naar de console kan niet geschreven worden.";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors, message + "\n");
    // Each line once: the console echo did not end up in the log file.
    EXPECT_EQ(run.Lines, (Lines{ProgramStarted, "Fout: " + message}));
    EXPECT_THAT(home.SearchNames(), IsEmpty());
}

TEST_F(CommandLineEndConditions, OnFirstStartTheTemplateBesideTheProgramBecomesTheSettingsFile) {
    const fs::path settings = home.Path() / "brugwerk.ini";
    // Removing the settings file makes this run a first start.
    fs::remove(settings);
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.xlsx");
    WriteOrganisations(source, {"EEN"});

    // The template knows no user, so the server refuses the run; its
    // connection strings find the administration in the data folder.
    test::ProgramRun run = home.Run({definition, "DEMO", source});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors,
              "Verbinden met Saldo is mislukt. Mogelijk zijn gebruikersnaam en wachtwoord niet goed ingesteld. U kunt "
              "dit configureren in het Instellingen venster.\n");
    EXPECT_EQ(run.Lines,
              Joined({ProgramStarted},
                     home.RunLines({"Fout: Verbinden met Saldo is mislukt. Mogelijk zijn gebruikersnaam en wachtwoord "
                                    "niet goed ingesteld. U kunt dit configureren in het Instellingen venster."},
                                   0, 0, 0, 0)));
    ASSERT_TRUE(fs::is_regular_file(settings));
    // The created copy must be readable and writable by its owner only, mode 0600.
    EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The administration is remembered even though the server refused the run.
    EXPECT_EQ(home.LastAdministration(), "DEMO");

    // The user's copy is kept and read from then on.
    std::string text = test::ReadFile(settings.string());
    // Inserts 'demo' right after each key, giving both the user name and the password a value;
    // each key must be present in the copy.
    for (const std::string key : {"SaldoGebruikersnaam=", "SaldoWachtwoord="}) {
        text.insert(text.find(key) + key.size(), "demo");
    }
    test::WriteFile(settings.string(), text);
    // This run reads the edited copy, not the template, and imports the one organisation.
    run = home.Run({definition, "DEMO", source});
    EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines({}, 1, 0, 0, 0)));
    EXPECT_THAT(home.SearchNames(), ElementsAre("EEN"));
}

}  // namespace
}  // namespace brugwerk
