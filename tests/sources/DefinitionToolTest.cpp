// brugwerk-definitie as users run it, and the text form it reads and writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "sources/definition/DefinitionText.h"
#include "sources/definition/ImportDefinition.h"
#include "support/TempFolder.h"

namespace brugwerk {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// exitCode stays -1 when the tool did not exit normally. out and err hold what the tool wrote to
// stdout and stderr.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps the argument in single quotes for the shell and turns each embedded ' into '\'': close the
// quote, add an escaped quote, reopen. For example, it's becomes 'it'\''s'.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the tool binary at BRUGWERK_DEFINITION_TOOL through std::system with each argument quoted.
// It redirects stdout and stderr into files in the folder and reads them back afterwards.
// WIFEXITED and WEXITSTATUS decode the wait status that system returns.
Outcome RunTool(const TempFolder& folder, const std::vector<std::string>& arguments) {
    std::string command = Quoted(BRUGWERK_DEFINITION_TOOL);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    std::string out = folder.File("tool.out");
    std::string err = folder.File("tool.err");
    int status = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
}

// The first line toon writes. Expected outputs and texts begin with it so that round trips compare
// equal.
const std::string Title = "# Importdefinitie voor Brugwerk (brugwerk-definitie maak TEKST BESTAND.imp)\n";

const std::string Text =
    Title +
    "mode \"Verkoopfacturen\"\n"
    "actie 1\n"
    "eerste-rij 3\n"
    "koppeling saldoveld=\"Factuurnr.\" kolom=\"A\" verplicht=1 vrijveld=0 vrijveldtabel=\"\" standaardwaarde=\"\"\n"
    "koppeling saldoveld=\"Straat Ü\" kolom=\"\" verplicht=0 vrijveld=1 vrijveldtabel=\"REL_DEB\" "
    "standaardwaarde=\"€ 5 \\\"netto\\\" \\\\ \\t\\x81\\x7F\"\n"
    "koppeling saldoveld=\"\" kolom=\"DZ\" verplicht=0 vrijveld=0 vrijveldtabel=\"\" standaardwaarde=\" \"\n";

TEST(DefinitionTool, TextBecomesADefinitionAndComesBackUnchanged) {
    TempFolder folder;
    WriteFile(folder.File("def.txt"), Text);
    Outcome made = RunTool(folder, {"maak", folder.File("def.txt"), folder.File("def.imp")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // A definition is 268 bytes plus 1026 bytes for each of the three mappings.
    EXPECT_EQ(std::filesystem::file_size(folder.File("def.imp")), 268u + 3u * 1026u);

    TImportDefinitieContainer definition = ReadImportDefinition(folder.File("def.imp"));
    EXPECT_EQ(definition.ModeName, "Verkoopfacturen");
    EXPECT_EQ(definition.FirstRow, 3);
    ASSERT_EQ(definition.Rows.size(), 3u);
    // The escape \x81 comes back as U+0081 in UTF-8, while \x7F stays a single byte.
    EXPECT_EQ(definition.Rows[1].STANDAARDWAARDE, "€ 5 \"netto\" \\ \t\u0081\x7F");

    Outcome shown = RunTool(folder, {"toon", folder.File("def.imp")});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // toon must write exactly the text that maak read, so this text is already in the form toon
    // produces.
    EXPECT_EQ(shown.out, Text);
}

// The reverse direction: the bytes go through toon, then maak, and must come back identical. The
// mappings hold CRLF, control bytes, a 255-character value and C2 9D, the UTF-8 form of U+009D.
// The third definition uses the largest values the text accepts: a 255-character mode, action 255
// and first row INT32_MAX.
TEST(DefinitionTool, DefinitionsComeBackByteForByteThroughText) {
    std::vector<TImportDefinitieRegel> rows{
        {"Debiteurnr.", "B", 1, 0, "", ""},
        {"Opmerking\r\nregel 2", "", 0, 1, "RELATIE", std::string(255, 'x')},
        {"\x01\x1F caf\xC3\xA9", "AA", 0, 0, "", "\xC2\x9D"},
    };
    TempFolder folder;
    const std::string definitions[] = {
        EncodeImportDefinition("Debiteuren", 4, 2, rows),
        EncodeImportDefinition("", 0, 1, {}),
        EncodeImportDefinition(std::string(255, 'M'), 255, INT32_MAX, rows),
    };
    for (const std::string& bytes : definitions) {
        WriteFile(folder.File("in.imp"), bytes);
        Outcome shown = RunTool(folder, {"toon", folder.File("in.imp")});
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        WriteFile(folder.File("tekst"), shown.out);
        Outcome made = RunTool(folder, {"maak", folder.File("tekst"), folder.File("uit.imp")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(ReadFile(folder.File("uit.imp")), bytes) << shown.out;
    }
}

// toon refuses a first row of 0 or a negative one. 4089 mappings come to 268 + 4089 × 1026 =
// 4,195,582 bytes, which is past 4096 kB.
TEST(DefinitionTool, AFirstRowBelowOneAndAnOversizedFileAreRefused) {
    TempFolder folder;
    const struct {
        std::string Bytes;
        std::string Message;
    } cases[] = {
        {EncodeImportDefinition("Relaties", 1, 0, {}),
         "De eerste rij van een importdefinitie moet 1 of hoger zijn, niet 0."},
        {EncodeImportDefinition("Relaties", 1, -2147483647, {}),
         "De eerste rij van een importdefinitie moet 1 of hoger zijn, niet -2147483647."},
        {EncodeImportDefinition("Relaties", 1, 2, std::vector<TImportDefinitieRegel>(4089)),
         "Het bestand " + folder.File("in.imp") + " is te groot (meer dan 4096 kB)."},
    };
    for (const auto& c : cases) {
        WriteFile(folder.File("in.imp"), c.Bytes);
        Outcome shown = RunTool(folder, {"toon", folder.File("in.imp")});
        // A refusal exits with 1, writes nothing to stdout and puts the tool's name before the
        // message on stderr.
        EXPECT_EQ(shown.exitCode, 1);
        EXPECT_EQ(shown.out, "");
        EXPECT_EQ(shown.err, "brugwerk-definitie: " + c.Message + "\n");
    }
    // A device without end is read no further than a definition can be long.
    Outcome endless = RunTool(folder, {"toon", "/dev/zero"});
    EXPECT_EQ(endless.exitCode, 1);
    EXPECT_EQ(endless.err, "brugwerk-definitie: Het bestand /dev/zero is te groot (meer dan 4096 kB).\n");
}

TEST(DefinitionTool, OlderVersionsAreShownWithANote) {
    // Builds a version 1 file by hand: a 264-byte header and one 770-byte mapping. The mode is
    // stored as the length 8 followed by "Relaties", the action sits at offset 256 and the first
    // row at 260. The mapping begins with the length 4 followed by "Naam".
    std::string version1(264 + 770, '\0');
    version1.replace(0, 9, "\x08Relaties");
    version1[256] = 2;
    version1[260] = 1;
    version1.replace(264, 5, "\x04Naam");
    TempFolder folder;
    WriteFile(folder.File("oud.imp"), version1);
    Outcome shown = RunTool(folder, {"toon", folder.File("oud.imp")});
    EXPECT_EQ(shown.exitCode, 0);
    // The note states that the file was read as version 1 and that maak writes version 3.
    EXPECT_EQ(shown.out, Title +
                             "# Gelezen uit een importdefinitie van versie 1; maak schrijft versie 3.\n"
                             "mode \"Relaties\"\nactie 2\neerste-rij 1\n"
                             "koppeling saldoveld=\"Naam\" kolom=\"\" verplicht=0 vrijveld=0 vrijveldtabel=\"\" "
                             "standaardwaarde=\"\"\n");
}

TEST(DefinitionTool, ABadLineIsReportedWithItsNumberAndNothingIsWritten) {
    TempFolder folder;
    // def.imp already holds "oud", so the test can check that a failed maak leaves it untouched.
    WriteFile(folder.File("def.imp"), "oud");
    WriteFile(folder.File("def.txt"),
              "# eerst een opmerking\n\nmode \"Artikelen\"\nactie 1\neerste-rij 2\n"
              "koppeling saldoveld=\"Artikelcode\" kleur=\"rood\"\n");
    Outcome made = RunTool(folder, {"maak", folder.File("def.txt"), folder.File("def.imp")});
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_EQ(made.err, "brugwerk-definitie: Fout in " + folder.File("def.txt") +
                            " op regel 6: onbekend veld \"kleur\"; verwacht saldoveld, kolom, verplicht, "
                            "vrijveld, vrijveldtabel of standaardwaarde.\n");
    EXPECT_EQ(ReadFile(folder.File("def.imp")), "oud");

    WriteFile(folder.File("kort.imp"), "kort");
    // A file shorter than a definition header is reported as no importdefinitie.
    Outcome shown = RunTool(folder, {"toon", folder.File("kort.imp")});
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(shown.err, "brugwerk-definitie: " + folder.File("kort.imp") +
                             " is geen importdefinitie: Het bestand is korter dan de kop van een "
                             "importdefinitie.\n");

    // A missing argument exits with 2, which is kept apart from 1 for bad input.
    EXPECT_EQ(RunTool(folder, {"toon"}).exitCode, 2);
    Outcome help = RunTool(folder, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, testing::HasSubstr("brugwerk-definitie maak TEKST BESTAND.imp"));
}

TEST(DefinitionText, ErrorsNameTheLineAndTheReason) {
    const std::string header = "mode \"A\"\nactie 1\neerste-rij 1\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"actie 1\neerste-rij 1\n", "De tekst mist de regel \"mode\"."},
        {"mode \"A\"\neerste-rij 1\n", "De tekst mist de regel \"actie\"."},
        {"mode \"A\"\nactie 1\n", "De tekst mist de regel \"eerste-rij\"."},
        {header + "actie 2\n", "regel 4: \"actie\" staat al op regel 2."},
        {header + "kolom=\"A\"\n", "regel 4: onbekend woord \"kolom\"; verwacht mode, actie, eerste-rij of koppeling."},
        {"=\n", "regel 1: onverwacht \"=\" aan het begin."},
        {"mode A\n", "regel 1: de mode moet een tekst tussen aanhalingstekens zijn."},
        {"mode \"A\" extra\n", "regel 1: onverwachte tekst na mode."},
        {"mode \"A\n", "regel 1: de tekst van de mode wordt niet afgesloten met \"."},
        {"mode \"A\\q\"\n", "regel 1: onbekende code \"\\q\" in de mode."},
        {"mode \"\\x4\"\n", "regel 1: na \"\\x\" horen twee hexadecimale cijfers in de mode."},
        {"mode \"Ω\"\n", "regel 1: de mode bevat een teken dat een importdefinitie niet kan bewaren (alleen Windows-1252)."},
        {"mode \"\xFF\"\n", "regel 1: de mode is geen geldige UTF-8-tekst."},
        {"mode \"" + std::string(256, 'a') + "\"\n", "regel 1: de mode is langer dan 255 tekens (256)."},
        {"actie 256\n", "regel 1: de actie moet een geheel getal van 0 tot en met 255 zijn, niet \"256\"."},
        {"eerste-rij 2147483648\n",
         "regel 1: de eerste rij moet een geheel getal van 1 tot en met 2147483647 zijn, niet \"2147483648\"."},
        // Row 0 would import the row of column letters, a negative row never ends.
        {"eerste-rij 0\n", "regel 1: de eerste rij moet een geheel getal van 1 tot en met 2147483647 zijn, niet \"0\"."},
        {"eerste-rij -1\n", "regel 1: de eerste rij moet een geheel getal van 1 tot en met 2147483647 zijn, niet \"-1\"."},
        {header + "koppeling verplicht=2\n",
         "regel 4: verplicht moet een geheel getal van 0 tot en met 1 zijn, niet \"2\"."},
        {header + "koppeling kolom=\"A\" kolom=\"B\"\n", "regel 4: het veld kolom staat twee keer in de koppeling."},
        {header + "koppeling kolom \"A\"\n", "regel 4: na kolom hoort \"=\"."},
    };
    for (const Case& c : cases) {
        // The lambda throws the result away. ThrowsMessage matches the DefinitionTextError type
        // and the exact message.
        EXPECT_THAT([&] { ParseDefinitionText(c.text); }, testing::ThrowsMessage<DefinitionTextError>(c.message))
            << c.text;
    }
}

TEST(DefinitionText, FieldsMayBeLeftOutAndStandInAnyOrder) {
    // The text uses CRLF line ends, a leading blank line and an indented comment, and a tab after
    // koppeling. Its lines and fields come in any order, and the last line has no line end. Fields
    // left out default to empty text or 0. \xE9 is decoded as the Windows-1252 é, and the marker
    // is set to version 3.
    TImportDefinitieContainer definition = ParseDefinitionText(
        "\r\n  # opmerking\r\neerste-rij 7\r\nkoppeling\tstandaardwaarde=\"\\xE9\" saldoveld=\"Naam\"\r\n"
        "actie 3\r\nmode \"Artikelen\"");
    EXPECT_EQ(definition.Marker, DefinitionMarkerVersion3);
    EXPECT_EQ(definition.ModeName, "Artikelen");
    EXPECT_EQ(definition.Action, 3);
    EXPECT_EQ(definition.FirstRow, 7);
    ASSERT_EQ(definition.Rows.size(), 1u);
    EXPECT_EQ(definition.Rows[0], (TImportDefinitieRegel{"Naam", "", 0, 0, "", "é"}));
}

}  // namespace
}  // namespace brugwerk
