// The real `brugwerk` program fed what a careless or hostile user would feed
// it: broken quoting, mixed encodings, capitals in extensions, control
// characters and huge values in cells, definitions that cannot be run, and
// a server configuration that names a database that is not there.
#include "frontends/commandline/ProgramHome.h"
#include "engine/LogManager.h"
#include "sources/definition/ImportDefinition.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using test::AddSearchNameAndName;
using test::Joined;
using test::ProgramStarted;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

// Each test writes its definition and source into the fixture's home, runs the program there, and
// reads back both the log and what was stored.
class CommandLineHostileInput : public test::ProgramTest {};

TEST_F(CommandLineHostileInput, ATextFileWithAQuoteThatIsNeverClosedIsRefusedNotSwallowed) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string file = home.File("relaties.csv");
    // Row 2 opens a quote that no later line closes, so every line after it would become part of
    // one value. The eight well-formed rows after it check that they are refused too, not silently
    // swallowed.
    std::string text = "Zoeknaam;Naam\nR2;\"Jansen\n";
    for (int row = 3; row <= 10; ++row) text += "R" + std::to_string(row) + ";Naam\n";
    test::WriteFile(file, text);
    test::ProgramRun run = home.Run({definition, "DEMO", file});
    const std::string message = "Het tekstbestand '" + file + "' kan niet gelezen worden: het aanhalingsteken "
                                "waarmee een waarde in regel 2 begint, wordt nergens gesloten.";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors, message + "\n");
    EXPECT_EQ(run.Lines, (Lines{ProgramStarted, "Fout: " + message}));
    // No relation is stored, not even rows 3 to 10: the whole file is refused before any row is
    // imported.
    EXPECT_THAT(home.SearchNames(), IsEmpty());
}

TEST_F(CommandLineHostileInput, StrayBytesInAUtf8TextFileGarbleNothingAndAreReported) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string file = home.File("DATA.CSV");   // the extension in capitals counts too
    // The "\xC3\xA9" is valid UTF-8 for é, while a lone "\xDF" is not valid UTF-8 and reads as ß
    // in Windows-1252. The literal is split after "\xDF" because a hex escape would otherwise also
    // swallow the hex digit 'e'.
    test::WriteFile(file, "Zoeknaam;Naam\nCAFE;Caf\xC3\xA9 de Unie\nSTRAAT;Stra\xDF" "e\n");
    test::ProgramRun run = home.Run({definition, "DEMO", file});
    EXPECT_EQ(run.ExitCode, 0);
    // The warning names only the first row with a stray byte, comes before the run lines, and does
    // not stop the import: both rows are added.
    EXPECT_EQ(run.Lines, Joined({ProgramStarted, "Waarschuwing: Regel 3: Het tekstbestand '" + file +
                                                     "' bevat tekens die geen UTF-8 zijn (het eerst in deze regel); "
                                                     "die tekens zijn gelezen als Windows-1252."},
                                home.RunLines({}, 2, 0, 0, 0)));
    EXPECT_THAT(home.Saldo().Select("SELECT ZOEKNAAM, NAAM FROM RELATIE ORDER BY ZOEKNAAM"),
                ElementsAre(ElementsAre("CAFE", "Café de Unie"), ElementsAre("STRAAT", "Straße")));
}

TEST_F(CommandLineHostileInput, ControlBytesAreNotStoredAndAHugeValueKeepsTheLogSmall) {
    std::string text = AddSearchNameAndName;
    text += "koppeling saldoveld=\"Land\" kolom=\"C\"\n";
    const std::string definition = home.WriteDefinition("relaties.imp", text);
    const std::string file = home.File("relaties.csv");
    // One MiB of 'X' goes into the Land column of row 3.
    const std::string huge(1 << 20, 'X');
    // The explicit length of 43 keeps the embedded NUL byte; built from the char pointer alone,
    // the string would end at "a". Row 2 holds NUL and ESC in its Naam cell.
    test::WriteFile(file, std::string("Zoeknaam;Naam;Land\nNUL;a\0b\x1B;NL\nGROOT;Groot;", 43) + huge + "\n");
    test::ProgramRun run = home.Run({definition, "DEMO", file});
    EXPECT_EQ(run.ExitCode, 0);
    // Six lines are expected: the start line, two run-start lines, one failure, the counts and the
    // end line. Index 3 is the failure for row 3.
    ASSERT_EQ(run.Lines.size(), 6u);
    const std::string& failed = run.Lines[3];
    EXPECT_THAT(failed, testing::StartsWith("Fout: Regel 3: "));
    EXPECT_THAT(failed, testing::HasSubstr(" tekens weggelaten ...] "));
    // The failure message for the huge value is cut, with a count of the left-out characters, so
    // the line stays within twice the log's line limit.
    EXPECT_LT(failed.size(), 2 * TLogManager::MaxLineCharacters);
    // Row 2 is stored with its control bytes dropped ("a\0b\x1B" becomes "ab"), and the huge row
    // is not stored at all.
    EXPECT_THAT(home.Saldo().Select("SELECT ZOEKNAAM, NAAM FROM RELATIE"), ElementsAre(ElementsAre("NUL", "ab")));
}

TEST_F(CommandLineHostileInput, ADefinitionThatCannotRunIsRefusedWithItsReason) {
    const std::string source = home.File("relaties.csv");
    test::WriteFile(source, "Zoeknaam;Naam\nEEN;Een\n");
    const std::string zero = home.File("nul.imp");
    // The third argument is the first row, as the expected reasons show; both 0 and the most
    // negative int other than INT_MIN must be refused.
    test::WriteFile(zero, EncodeImportDefinition("Relaties", 1, 0, {}));
    const std::string endless = home.File("eindeloos.imp");
    test::WriteFile(endless, EncodeImportDefinition("Relaties", 1, -2147483647, {}));
    const std::string huge = home.File("groot.imp");
    std::string bytes = EncodeImportDefinition("Relaties", 1, 2, {});
    // Padding the encoded bytes to one byte past the limit makes the file too large before its
    // content is looked at.
    bytes.resize(MaxDefinitionFileSize + 1);
    test::WriteFile(huge, bytes);
    const struct {
        std::string Definition;
        std::string Reason;
    } cases[] = {
        {zero, "De eerste rij van een importdefinitie moet 1 of hoger zijn, niet 0."},
        {endless, "De eerste rij van een importdefinitie moet 1 of hoger zijn, niet -2147483647."},
        {huge, "Het bestand " + huge + " is te groot (meer dan 4096 kB)."},
    };
    for (const auto& c : cases) {
        // Marks which definition file an expectation belongs to, since all three cases share the
        // same checks.
        SCOPED_TRACE(c.Definition);
        test::ProgramRun run = home.Run({c.Definition, "DEMO", source});
        EXPECT_EQ(run.ExitCode, 1);
        // Each refusal exits with 1 and reports two lines, one saying the definition could not be
        // opened and one giving the reason, on both the error output and the log.
        EXPECT_EQ(run.Errors, "Kan importdefinitie niet openen: " + c.Definition + "\n" + c.Reason + "\n");
        EXPECT_EQ(run.Lines,
                  (Lines{ProgramStarted, "Fout: Kan importdefinitie niet openen: " + c.Definition, "Fout: " + c.Reason}));
        EXPECT_THAT(home.SearchNames(), IsEmpty());
    }
}

TEST_F(CommandLineHostileInput, AServerConfigurationNamingAMissingDatabaseImportsNothing) {
    // The settings reach the administration's database, the server's own
    // configuration names one that is not there.
    test::WriteFile(home.Saldo().ConfigFile(), "systeem = sqlite3://db=\"%MAP%/saldo-systeem.db\"\n"
                                               "administratie = sqlite3://db=\"%MAP%/elders/%DBNAME%.db\"\n");
    // The folder exists, so the error concerns only the missing database file inside it.
    fs::create_directory(home.File("elders"));
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName);
    const std::string source = home.File("relaties.csv");
    test::WriteFile(source, "Zoeknaam;Naam\nEEN;Een\n");
    test::ProgramRun run = home.Run({definition, "DEMO", source});
    const std::string message = "Verbinden met Saldo is mislukt: De database van administratie DEMO kan niet "
                                "geopend worden: De database " + home.File("elders/DEMO.db") + " bestaat niet.";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors, message + "\n");
    // The run gets as far as its start lines; connecting fails with all counts at zero, yet the
    // exit code is still 1.
    EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines({"Fout: " + message}, 0, 0, 0, 0)));
    // Opening must not create the missing database as a side effect.
    EXPECT_FALSE(fs::exists(home.File("elders/DEMO.db")));
    EXPECT_THAT(home.SearchNames(), IsEmpty());
}

}  // namespace
}  // namespace brugwerk
