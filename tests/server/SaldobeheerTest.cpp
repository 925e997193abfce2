/*
 * Runs the saldobeheer binary as a child process through the shell, capturing its exit code and
 * its output with errors merged in. Each test works in a temporary folder that is set as
 * BRUGWERK_HOME, and SALDO_CONFIG points to a configuration file inside that folder, which init
 * creates. The tests compare exact Dutch output, the configuration text, which database files
 * exist and the CSV printed by "toon". Usage mistakes exit with 2 and a hint to "--help", failures
 * at run time exit with 1, and success exits with 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "db/Database.h"
#include "support/TempFolder.h"

namespace {

using brugwerk::test::ScopedEnvironment;
using brugwerk::test::TempFolder;
using testing::HasSubstr;

struct Outcome {
    // Stays -1 when popen fails or the child does not exit normally.
    int ExitCode = -1;
    std::string Output;  // standard output and standard error
};

// Runs the real saldobeheer with the arguments (each quoted for the shell).
Outcome RunSaldobeheer(const std::vector<std::string>& arguments) {
    // Single quotes keep blanks and shell characters such as & and ; inside one argument, as the
    // "Molen, Vlieger & Co" and "RELATIE;" cases need.
    std::string command = std::string("'") + SALDOBEHEER_PATH + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // Standard error goes into the same pipe, so error messages end up in Output.
    command += " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    // Reads until fread returns 0, so output of any length is collected in 4096-byte pieces.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.Output.append(buffer, read);
    const int status = pclose(pipe);
    // Only a normal exit yields a code; a child ended by a signal gives -1.
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class SaldobeheerTest : public testing::Test {
protected:
    TempFolder folder;
    // Declared after folder so the folder exists when its path is read here.
    ScopedEnvironment home{"BRUGWERK_HOME", folder.Path().string()};
    // The file does not exist yet; init reports creating it at this path.
    ScopedEnvironment config{"SALDO_CONFIG", folder.File("beheer/saldo.conf")};
};

TEST_F(SaldobeheerTest, InitUserFreeFieldAndShow) {
    Outcome init = RunSaldobeheer({"init", "--administratie", "MVL05", "--omschrijving", "Molen, Vlieger & Co",
                        "--gebruiker", "demo", "--wachtwoord", "geheim"});
    ASSERT_EQ(init.ExitCode, 0) << init.Output;
    // A first init creates the configuration, the administration and the user, one line each.
    EXPECT_EQ(init.Output, "Configuratie aangemaakt: " + folder.File("beheer/saldo.conf") +
                               "\nAdministratie MVL05 aangemaakt.\nGebruiker demo kan inloggen.\n");
    // The system database path is quoted around the %MAP% placeholder, so a folder with blanks
    // stays one path.
    EXPECT_THAT(brugwerk::test::ReadFile(folder.File("beheer/saldo.conf")),
                HasSubstr("systeem = sqlite3://db=\"%MAP%/saldo-systeem.db\"\n"));

    // Running init again on an existing administration succeeds and says so.
    Outcome again = RunSaldobeheer({"init", "--administratie", "MVL05"});
    EXPECT_EQ(again.ExitCode, 0);
    EXPECT_THAT(again.Output, HasSubstr("Administratie MVL05 bestond al."));

    Outcome admins = RunSaldobeheer({"toon", "--tabel", "ADMINISTRATIES"});
    // "toon" prints CSV with a header line, and quotes a field that contains a comma.
    EXPECT_EQ(admins.Output,
              "ADMINISTRATIE,ADMINNR,ZOEKNAAM,OMSCHRIJVING,DBNAME\n1,MVL05,MVL05,\"Molen, Vlieger & Co\",MVL05\n");

    EXPECT_EQ(RunSaldobeheer({"gebruiker", "--gebruiker", "piet", "--wachtwoord", "pw"}).ExitCode, 0);
    // Passwords are stored as argon2id hashes, never as the given text.
    EXPECT_THAT(RunSaldobeheer({"toon", "--tabel", "GEBRUIKERS"}).Output, HasSubstr("\npiet,\"$argon2id$"));

    Outcome field = RunSaldobeheer({"vrij-veld", "--administratie", "MVL05", "--tabel", "REL_DEB", "--naam", "Regio", "--type",
                         "tekst", "--lengte", "12", "--factuuropdracht"});
    EXPECT_EQ(field.Output, "Vrij veld Regio toegevoegd aan tabel REL_DEB van administratie MVL05.\n");
    // Type "tekst" is stored as TEKST, and --factuuropdracht sets GEBRUIK_FACTUUROPD to J.
    EXPECT_EQ(RunSaldobeheer({"toon", "--administratie", "MVL05", "--tabel", "VELDENDEFINITIES"}).Output,
              "NAAM,TABLENAME,VELDTYPE,LENGTE,GEBRUIK_FACTUUROPD\nRegio,REL_DEB,TEKST,12,J\n");

    Outcome countries = RunSaldobeheer({"toon", "--administratie", "MVL05", "--tabel", "LAND"});
    // A new administration comes with filled country and language tables.
    EXPECT_THAT(countries.Output, testing::StartsWith("CODE,OMSCHRIJVING\nNL,Nederland\nBE,België\nDE,Duitsland\n"));
    Outcome languages = RunSaldobeheer({"toon", "--administratie", "MVL05", "--tabel", "TAAL"});
    EXPECT_THAT(languages.Output, testing::StartsWith("CODE,OMSCHRIJVING\nNL,Nederlands\nEN,Engels\nDE,Duits\nFR,Frans\n"));
}

TEST_F(SaldobeheerTest, HomesWhosePathsHoldBlanksKeepTheirOwnDatabases) {
    // Two homes whose paths are the same up to a blank: each keeps its
    // users and administrations in its own folder, and nothing is made in
    // the folder above them.
    const std::vector<std::string> homes{folder.File("mijn map"), folder.File("mijn andere map")};
    for (std::size_t i = 0; i < homes.size(); ++i) {
        ScopedEnvironment homeConfig("SALDO_CONFIG", homes[i] + "/saldo.conf");
        const std::string user = i == 0 ? "een" : "twee";
        // Init without --administratie creates DEMO.db, which is checked below.
        Outcome init = RunSaldobeheer({"init", "--gebruiker", user, "--wachtwoord", "pw"});
        ASSERT_EQ(init.ExitCode, 0) << init.Output;
    }
    for (std::size_t i = 0; i < homes.size(); ++i) {
        ScopedEnvironment homeConfig("SALDO_CONFIG", homes[i] + "/saldo.conf");
        EXPECT_TRUE(std::filesystem::is_regular_file(homes[i] + "/saldo-systeem.db"));
        EXPECT_TRUE(std::filesystem::is_regular_file(homes[i] + "/DEMO.db"));
        const std::string users = RunSaldobeheer({"toon", "--tabel", "GEBRUIKERS"}).Output;
        EXPECT_THAT(users, HasSubstr(i == 0 ? "\neen," : "\ntwee,"));
        EXPECT_THAT(users, testing::Not(HasSubstr(i == 0 ? "\ntwee," : "\neen,")));
    }
    // "mijn" is where a path cut at its first blank would have landed.
    EXPECT_FALSE(std::filesystem::exists(folder.File("mijn")));
}

TEST_F(SaldobeheerTest, AConnectionStringThatCutsAPathAtABlankIsRefused) {
    const std::string home = folder.File("met spatie");
    std::filesystem::create_directory(home);
    brugwerk::test::WriteFile(home + "/saldo.conf", "systeem = sqlite3://db=%MAP%/s.db\n");
    ScopedEnvironment homeConfig("SALDO_CONFIG", home + "/saldo.conf");
    // The unquoted %MAP% here expands to a path with a blank, so init must refuse it.
    Outcome outcome = RunSaldobeheer({"init"});
    EXPECT_EQ(outcome.ExitCode, 1);
    // The message shows both the path the database would get and the intended one.
    EXPECT_EQ(outcome.Output, "saldobeheer: De verbindingsreeks sqlite3://db=%MAP%/s.db kan %MAP% = \"" + home +
                                  "\" niet bevatten: de database zou " + folder.File("met") + " worden in plaats van " +
                                  home + "/s.db. Zet het pad tussen dubbele aanhalingstekens (db=\"...\"); een pad "
                                  "met een dubbel aanhalingsteken en een spatie kan er niet in.\n");
    // The refusal comes before anything is created at the cut path.
    EXPECT_FALSE(std::filesystem::exists(folder.File("met")));
}

TEST_F(SaldobeheerTest, OnlyInitMakesDatabases) {
    ASSERT_EQ(RunSaldobeheer({"init", "--administratie", "MVL05"}).ExitCode, 0);
    const std::string administration = folder.File("beheer/MVL05.db");
    // Moving the database aside shows that the commands other than init report a missing file
    // instead of creating an empty one.
    std::filesystem::rename(administration, administration + ".weg");
    const std::string missing = "De database " + administration + " bestaat niet.\n";
    const struct {
        std::vector<std::string> Arguments;
        std::string Output;
    } cases[] = {
        {{"toon", "--administratie", "MVL05", "--tabel", "LAND"},
         "saldobeheer: Tabel LAND kan niet gelezen worden: " + missing},
        {{"vrij-veld", "--administratie", "MVL05", "--tabel", "RELATIE", "--naam", "X", "--type", "getal"},
         "saldobeheer: Het vrije veld kan niet aangemaakt worden: " + missing},
    };
    for (const auto& c : cases) {
        Outcome outcome = RunSaldobeheer(c.Arguments);
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_EQ(outcome.Output, c.Output);
        // Each failing command leaves the missing administration file absent.
        EXPECT_FALSE(std::filesystem::exists(administration));
    }
    const std::string system = folder.File("beheer/saldo-systeem.db");
    std::filesystem::rename(system, system + ".weg");
    // The "gebruiker" command fails the same way when the system database is gone.
    Outcome user = RunSaldobeheer({"gebruiker", "--gebruiker", "piet", "--wachtwoord", "pw"});
    EXPECT_EQ(user.ExitCode, 1);
    EXPECT_EQ(user.Output, "saldobeheer: De systeemdatabase kan niet bijgewerkt worden: De database " + system +
                               " bestaat niet.\n");
    EXPECT_FALSE(std::filesystem::exists(system));
}

TEST_F(SaldobeheerTest, BadArgumentsGetClearDutchErrors) {
    // The init makes DEMO exist, so the DEMO cases below fail on their own arguments and not on a
    // missing administration.
    ASSERT_EQ(RunSaldobeheer({"init"}).ExitCode, 0);
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;
    };
    const std::string seeHelp = "\nZie \"saldobeheer --help\".\n";
    // Exit code 2 marks argument mistakes, which end with the help hint; 1 marks checks against
    // data or names, which have no hint. The table name is checked against injection such as
    // "RELATIE;", and the administration number against paths such as "../x".
    const std::vector<Case> cases = {
        {{}, 2, "saldobeheer: Geef een opdracht op." + seeHelp},
        {{"maak"}, 2, "saldobeheer: Onbekende opdracht \"maak\"." + seeHelp},
        {{"init", "--admin", "X"}, 2, "saldobeheer: Onbekende optie --admin." + seeHelp},
        {{"init", "--gebruiker", "x"}, 2, "saldobeheer: Geef --gebruiker en --wachtwoord samen op." + seeHelp},
        {{"gebruiker", "--gebruiker"}, 2, "saldobeheer: Optie --gebruiker mist een waarde." + seeHelp},
        {{"gebruiker", "--gebruiker", "x"}, 2, "saldobeheer: Optie --wachtwoord ontbreekt." + seeHelp},
        {{"vrij-veld", "--administratie", "DEMO", "--tabel", "RELATIE", "--naam", "X", "--type", "kleur"}, 2,
         "saldobeheer: Onbekend type \"kleur\"; kies tekst, getal, datum of janee." + seeHelp},
        {{"vrij-veld", "--administratie", "DEMO", "--tabel", "RELATIE", "--naam", "X", "--type", "tekst"}, 2,
         "saldobeheer: Een vrij veld van type tekst heeft een --lengte nodig." + seeHelp},
        {{"vrij-veld", "--administratie", "NEE", "--tabel", "RELATIE", "--naam", "X", "--type", "getal"}, 1,
         "saldobeheer: Administratie \"NEE\" bestaat niet.\n"},
        {{"toon", "--administratie", "DEMO", "--tabel", "RELATIE;"}, 1,
         "saldobeheer: Ongeldige tabelnaam \"RELATIE;\".\n"},
        {{"init", "--administratie", "../x"}, 1,
         "saldobeheer: Ongeldig administratienummer \"../x\": gebruik ten hoogste 20 letters, cijfers, _ en -.\n"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunSaldobeheer(c.arguments);
        EXPECT_EQ(outcome.ExitCode, c.exitCode) << outcome.Output;
        EXPECT_EQ(outcome.Output, c.output);
    }
    // Help exits with 0 and starts with the usage line.
    Outcome help = RunSaldobeheer({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Output, testing::StartsWith("Gebruik: saldobeheer <opdracht> [opties]\n"));
}

}  // namespace
