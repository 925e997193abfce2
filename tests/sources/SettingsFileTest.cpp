/*
 * Tests the settings file: where it lives, how the template beside the program is copied into the
 * data folder on the first write, how the INI text is read and changed while the rest of the file
 * is kept, and how placeholders in connection strings are filled. Installation builds a program
 * folder and a data folder inside a temporary folder. Each test opens a TSettingsFile on that
 * location, reads into TInstellingen and checks both the values in memory and the exact file text.
 * The IniDocument tests cover the text model on its own.
 */
#include "sources/settings/SettingsFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "base/Folders.h"
#include "support/TempFolder.h"

namespace brugwerk {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
using testing::ThrowsMessage;

mode_t ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    // A failing stat is reported as a test failure naming the path, and the zeroed status then
    // yields mode 0.
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    // Keeps the permission and special bits and drops the file type bits.
    return status.st_mode & 07777;
}

std::size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

// A program folder with an optional template and a separate data folder.
struct Installation {
    TempFolder root;
    TSettingsLocation location;

    explicit Installation(const std::optional<std::string>& templateText) {
        std::filesystem::create_directory(root.Path() / "bin");
        std::filesystem::create_directory(root.Path() / "data");
        // The settings file is named after the program and lives in data; the template has the
        // same name in bin.
        location = SettingsLocationForProgram(root.Path() / "bin" / "brugwerk", root.Path() / "data");
        // Without template text, no template exists, as in an installation that ships none.
        if (templateText) WriteFile(location.Template.string(), *templateText);
    }
    std::string Settings() const { return ReadFile(location.File.string()); }
    std::string Data() const { return (root.Path() / "data").string(); }
};

// Includes a value with surrounding spaces and placeholders that are repeated, lower-case or
// %APPDATA%, so reading has to trim and fill.
const std::string Template =
    "; Instellingen\n"
    "[ALGEMEEN]\n"
    "Administratie=OUD\n"
    "LaatsteAdministratieIndex=4\n"
    "SaldoGebruikersnaam=beheer\n"
    "SaldoWachtwoord= geheim \n"
    "StdImportbestandDir=/srv/import\n"
    "StdImportdefinitieDir=/srv/definities\n"
    "\n"
    "[ADO]\n"
    "ConnectionString=sqlite3://db=%APPDATA%/systeem.db\n"
    "ConnectionStringLezen=lees %ADMINISTRATIE% en %ADMINISTRATIE%\n"
    "ConnectionStringSchrijven=schrijf %administratie% %APPDATA%\n";

TEST(SettingsFile, LocationIsNamedAfterTheProgram) {
    TSettingsLocation location = SettingsLocationForProgram("/opt/saldo/brugwerk.exe", "/home/an/data");
    // The program's extension is replaced by .ini, and the settings copy goes into the data
    // folder.
    EXPECT_EQ(location.File, "/home/an/data/brugwerk.ini");
    EXPECT_EQ(location.Template, "/opt/saldo/brugwerk.ini");
    EXPECT_EQ(location.DataFolder, "/home/an/data");

    TempFolder home;
    // BRUGWERK_HOME sets the data folder for the running program, which here is named
    // sources_tests.
    test::ScopedEnvironment environment("BRUGWERK_HOME", home.Path().string());
    TSettingsLocation running = DefaultSettingsLocation();
    EXPECT_EQ(running.File, home.Path() / "sources_tests.ini");
    EXPECT_EQ(running.Template, base::ExecutablePath().parent_path() / "sources_tests.ini");
}

TEST(SettingsFile, TemplateIsCopiedOnceAndChangesStayInTheCopy) {
    Installation installation(Template);
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    settingsFile.Open(settings);

    // Opening copies the template unchanged and makes the copy readable and writable by its owner
    // only.
    EXPECT_EQ(installation.Settings(), Template);
    EXPECT_EQ(ModeOf(installation.location.File), 0600);
    EXPECT_EQ(settings.AdministrationDatabase, "OUD");
    EXPECT_EQ(settings.UserName, "beheer");
    // The spaces around the stored password are trimmed.
    EXPECT_EQ(settings.Password, "geheim");
    EXPECT_EQ(settings.LastAdministrationIndex, 4);
    // %APPDATA% is replaced by the data folder.
    EXPECT_EQ(settings.ConnectionString, "sqlite3://db=" + installation.Data() + "/systeem.db");

    settingsFile.ChooseAdministration(settings, "MVL05", "5", 2);
    // Once the copy exists, later changes to the template have no effect, because reads use the
    // copy only.
    WriteFile(installation.location.Template.string(), "[ALGEMEEN]\nAdministratie=NIEUW\n");
    TSettingsFile again(installation.location);
    TInstellingen reread;
    again.Open(reread);
    EXPECT_EQ(reread.AdministrationDatabase, "MVL05");
    EXPECT_EQ(reread.LastAdministrationIndex, 2);
    EXPECT_EQ(ReadFile(installation.location.Template.string()), "[ALGEMEEN]\nAdministratie=NIEUW\n");
}

TEST(SettingsFile, WithoutTemplateEveryKeyReadsEmpty) {
    Installation installation(std::nullopt);
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    settings.LastAdministrationIndex = 9;
    settingsFile.Open(settings);
    // Reading alone does not create the file.
    EXPECT_FALSE(std::filesystem::exists(installation.location.File));
    EXPECT_EQ(settings.AdministrationDatabase, "");
    EXPECT_EQ(settings.Password, "");
    // Missing keys reset the fields, including a value the caller had already set.
    EXPECT_EQ(settings.LastAdministrationIndex, 0);
    EXPECT_EQ(settings.ConnectionString, "");

    settingsFile.ChooseAdministration(settings, "MVL05", "5", -1);
    // The first write creates the file with only the written key; index -1 writes no
    // LaatsteAdministratieIndex.
    EXPECT_EQ(installation.Settings(), "[ALGEMEEN]\nAdministratie=MVL05\n");
    EXPECT_EQ(ModeOf(installation.location.File), 0600);
    EXPECT_EQ(settings.ReadConnectionString, "");
}

TEST(SettingsFile, ChoosingAnAdministrationFillsTheFirstPlaceholderOnly) {
    Installation installation(Template);
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    settingsFile.Open(settings);
    settingsFile.ChooseAdministration(settings, "MVL05", "105", -1);

    EXPECT_EQ(settings.AdministrationDatabase, "MVL05");
    EXPECT_EQ(settings.AdministrationCode, "105");
    // Only the first upper-case %ADMINISTRATIE% is filled.
    EXPECT_EQ(settings.ReadConnectionString, "lees MVL05 en %ADMINISTRATIE%");
    // The lower-case spelling is no placeholder, while %APPDATA% is still filled.
    EXPECT_EQ(settings.WriteConnectionString, "schrijf %administratie% " + installation.Data());
    // Only the two written keys changed; the position stayed.
    std::string expected = Template;
    expected.replace(expected.find("OUD"), 3, "MVL05");
    EXPECT_EQ(installation.Settings(), expected);
}

TEST(SettingsFile, PlaceholdersAreFilledOnceEachFromTheOriginalText) {
    struct Case {
        std::string text;
        std::string administration;
        std::string filled;
    };
    // The administration is filled in from the original text, so an administration named %APPDATA%
    // is not expanded again. In %APPDATA%ADMINISTRATIE% the middle % belongs to the first
    // placeholder, which leaves ADMINISTRATIE% as plain text.
    const Case cases[] = {
        {"db=%APPDATA%/%ADMINISTRATIE%.db", "MVL05", "db=/d/MVL05.db"},
        {"%APPDATA% %APPDATA%", "X", "/d %APPDATA%"},
        {"%Appdata% %administratie%", "X", "%Appdata% %administratie%"},
        {"%ADMINISTRATIE%-%APPDATA%", "%APPDATA%", "%APPDATA%-/d"},
        {"%APPDATA%ADMINISTRATIE%", "X", "/dADMINISTRATIE%"},
        {"geen plaatshouder", "X", "geen plaatshouder"},
        {"", "X", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillPlaceholders(c.text, c.administration, "/d"), c.filled) << c.text;
    }
}

TEST(SettingsFile, SectionsAndKeysMatchWithoutRegardToCase) {
    Installation installation(
        "[algemeen]\r\nadministratie=abc\r\nSALDOWACHTWOORD=pw\r\nlaatsteadministratieindex=geen getal\r\n"
        "[Ado]\r\nconnectionSTRING=systeem\r\n");
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    settingsFile.Open(settings);
    EXPECT_EQ(settings.AdministrationDatabase, "abc");
    EXPECT_EQ(settings.Password, "pw");
    // A value that is not a number reads as 0.
    EXPECT_EQ(settings.LastAdministrationIndex, 0);
    EXPECT_EQ(settings.ConnectionString, "systeem");

    // The dialog writes "Algemeen": the same section, the keys' own spelling
    // kept, new keys added to it, the file's line ends kept.
    settingsFile.SaveDialogSettings(settings, "an", " met spaties ", "/in", "/def");
    EXPECT_EQ(installation.Settings(),
              "[algemeen]\r\nadministratie=abc\r\nSALDOWACHTWOORD=\" met spaties \"\r\n"
              "laatsteadministratieindex=geen getal\r\nSaldoGebruikersnaam=an\r\n"
              "StdImportbestandDir=/in\r\nStdImportdefinitieDir=/def\r\n"
              "[Ado]\r\nconnectionSTRING=systeem\r\n");
    TInstellingen reread;
    settingsFile.ReadDialogSettings(reread);
    EXPECT_EQ(reread.UserName, "an");
    EXPECT_EQ(reread.Password, " met spaties ");
    EXPECT_EQ(reread.ImportFileDir, "/in");
    EXPECT_EQ(reread.DefinitionDir, "/def");
    // Saving also updates the caller's settings.
    EXPECT_EQ(settings.Password, " met spaties ");
}

TEST(SettingsFile, AWriteReplacesTheFileAsAWhole) {
    Installation installation(Template);
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    settingsFile.Open(settings);
    // A reader that opened the file before the write keeps the old content:
    // the new file took the old one's name, nothing was written into it.
    std::ifstream before(installation.location.File);
    settingsFile.ChooseAdministration(settings, "NIEUW", "1", 7);
    std::string old{std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()};
    EXPECT_EQ(old, Template);
    EXPECT_NE(installation.Settings(), Template);
    EXPECT_EQ(ModeOf(installation.location.File), 0600);
    // Only the settings file is in the data folder, so no temporary file was left.
    EXPECT_EQ(EntriesIn(installation.root.Path() / "data"), 1u);

    // A value that would break the file is refused before anything is written.
    EXPECT_THAT([&] { settingsFile.SaveDialogSettings(settings, "a\nb", "", "", ""); },
                ThrowsMessage<std::invalid_argument>(
                    "Een waarde in het instellingenbestand mag geen regeleinde bevatten (SaldoGebruikersnaam)."));
    // The file still holds the old user name.
    EXPECT_EQ(settingsFile.Ini().ReadString("Algemeen", "SaldoGebruikersnaam"), "beheer");
}

TEST(SettingsFile, CommandLineChoiceCompletesTheSettingsWithoutTouchingThePosition) {
    Installation installation(Template);
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    // Called without Open: the method reads what it needs by itself.
    settingsFile.ChooseAdministrationForCommandLine(settings, "MVL05");

    EXPECT_EQ(settings.AdministrationCode, "MVL05");
    EXPECT_EQ(settings.UserName, "beheer");
    EXPECT_EQ(settings.ReadConnectionString, "lees MVL05 en %ADMINISTRATIE%");
    EXPECT_EQ(settings.ImportFileDir, "/srv/import");
    EXPECT_EQ(settings.DefinitionDir, "/srv/definities");
    // Not remembered before the caller accepted the administration: a name
    // whose database does not exist must not become the last one chosen.
    EXPECT_EQ(installation.Settings(), Template);

    // Remembering writes only the administration, and LaatsteAdministratieIndex keeps its value 4.
    settingsFile.RememberAdministration(settings, "MVL05");
    EXPECT_EQ(settings.AdministrationDatabase, "MVL05");
    TInstellingen next;
    TSettingsFile(installation.location).Open(next);
    EXPECT_EQ(next.AdministrationDatabase, "MVL05");
    EXPECT_EQ(next.LastAdministrationIndex, 4);
}

TEST(SettingsFile, UnsafeAdministrationNamesAreRefusedBeforeWriting) {
    // Each of these holds a space, a quote, ;, =, / or \, and .. is refused as well.
    const std::string refused[] = {"a b", "x;host=elders", "../systeem", "a\"b", "..", "c:\\data", "a=b"};
    Installation installation(Template);
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    settingsFile.Open(settings);
    for (const std::string& name : refused) {
        EXPECT_THAT([&] { settingsFile.ChooseAdministrationForCommandLine(settings, name); },
                    ThrowsMessage<std::invalid_argument>(
                        "Ongeldige administratie: \"" + name +
                        "\". De naam mag geen spaties, aanhalingstekens of de tekens ; = / \\ bevatten."));
    }
    // An empty name is refused with its own message.
    EXPECT_THAT([&] { settingsFile.ChooseAdministration(settings, "", "1", 0); },
                ThrowsMessage<std::invalid_argument>("Er is geen administratie opgegeven."));
    // None of the refused calls wrote the file.
    EXPECT_EQ(installation.Settings(), Template);
}

TEST(SettingsFile, ShippedTemplatePointsAtTheEmbeddedDatabases) {
    // The template shipped with the program, located through BRUGWERK_SETTINGS_TEMPLATE.
    Installation installation(ReadFile(BRUGWERK_SETTINGS_TEMPLATE));
    TSettingsFile settingsFile(installation.location);
    TInstellingen settings;
    settingsFile.ChooseAdministrationForCommandLine(settings, "MVL05");
    // The shipped template quotes the paths in its connection strings, and the data folder is
    // filled in.
    EXPECT_EQ(settings.ConnectionString, "sqlite3://db=\"" + installation.Data() + "/saldo-systeem.db\"");
    EXPECT_EQ(settings.ReadConnectionString, "sqlite3://db=\"" + installation.Data() + "/MVL05.db\"");
    EXPECT_EQ(settings.WriteConnectionString, settings.ReadConnectionString);
    EXPECT_EQ(settings.UserName, "");
    EXPECT_EQ(settings.LastAdministrationIndex, 0);
}

TEST(IniDocument, UnchangedTextComesBackAsItWas) {
    // Includes a BOM, CRLF line ends, a missing final line end, and lines that are not valid
    // entries.
    const std::string texts[] = {
        "",
        "\n",
        "\xEF\xBB\xBF[A]\r\nk=v",
        "zomaar tekst\n=leeg\n[open\n;k=v\n  [ B ]  \n k = \"v\" \n\n\n",
    };
    for (const std::string& text : texts) EXPECT_EQ(TIniDocument(text).Text(), text);

    TIniDocument document(texts[3]);
    // "[open" lacks its closing bracket, so it starts no section, and ";k=v" is a comment.
    EXPECT_EQ(document.Value("open", "k"), std::nullopt);
    // Section and key names are trimmed and compared without regard to case, and the quotes around
    // the value are removed.
    EXPECT_EQ(document.Value("b", "K"), "v");
}

TEST(IniDocument, NewKeysGoToTheEndOfTheFirstSection) {
    TIniDocument document("\xEF\xBB\xBF[A]\nx=1\n; over A\n\n[B]\ny=2\n[a]\nz=3");
    // The new key goes into the first [A] section, after its last non-blank line and before the
    // empty line.
    document.SetValue("a", "nieuw", "4");
    // The first [A] has no z, so the existing z in the later [a] section is changed.
    document.SetValue("A", "Z", "5");
    document.SetValue("C", "w", "\"aanhalingstekens\"");
    // The missing final line end is added before the blank line and the new [C] section, and the
    // quoted value is wrapped in one more pair of quotes.
    EXPECT_EQ(document.Text(),
              "\xEF\xBB\xBF[A]\nx=1\n; over A\nnieuw=4\n\n[B]\ny=2\n[a]\nz=5\n\n[C]\nw=\"\"aanhalingstekens\"\"\n");
    // Reading strips only the outer pair, which gives back the value as it was set.
    EXPECT_EQ(document.Value("c", "W"), "\"aanhalingstekens\"");
}

}  // namespace
}  // namespace brugwerk
