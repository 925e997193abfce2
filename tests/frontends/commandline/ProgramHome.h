// A BRUGWERK_HOME for runs of the real `brugwerk` program, set up as
// scripts/demo sets one up: the embedded Saldo server with administration
// "DEMO" and user demo/demo (SaldoFixture), a settings file pointing at its
// databases, and import definitions written from their text form. Run()
// starts the program and returns what it left: exit code, standard error and
// the lines of its log file, after checking the log file itself (one new
// file, its name, CRLF line ends, the same lines as on the console).
#pragma once

#include "frontends/commandline/ChildProcess.h"
#include "support/SaldoFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brugwerk::test {

struct ProgramRun {
    int ExitCode = -1;
    std::string Errors;               // standard error
    std::vector<std::string> Lines;   // the log file's lines, without line ends
};

class ProgramHome {
public:
    ProgramHome();

    SaldoFixture& Saldo() { return saldo_; }
    const std::filesystem::path& Path() const { return saldo_.Folder().Path(); }
    std::string File(const std::string& name) const { return saldo_.Folder().File(name); }

    // Writes brugwerk.ini: "Administratie" = VORIGE, user and password of the
    // fixture, the connection strings of its databases; `writeConnection`
    // replaces "ConnectionStringSchrijven" when not empty.
    void WriteSettings(const std::string& writeConnection = "") const;
    // "ALGEMEEN"/"Administratie" as the settings file holds it now.
    std::string LastAdministration() const;

    // Writes the definition given as definition text (mode, actie,
    // eerste-rij, koppeling lines) to `name` in the home; returns its path.
    std::string WriteDefinition(const std::string& name, const std::string& text) const;

    // Runs the program with `arguments`; the log file is read and removed.
    // With `closeOutput` the program starts without standard output, and
    // there is no console to compare the log with.
    ProgramRun Run(const std::vector<std::string>& arguments, bool closeOutput = false) const;

    // The lines of one import run, as the log shows them: start, server
    // version, `rowLines`, the summary with the four counts, end.
    std::vector<std::string> RunLines(const std::vector<std::string>& rowLines, int added, int changed, int deleted,
                                      int failed) const;

    // ZOEKNAAM of every stored organisation, in ascending order.
    std::vector<std::string> SearchNames() const;

private:
    SaldoFixture saldo_;
};

// A test with a home whose settings file is written.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { home.WriteSettings(); }

    ProgramHome home;
};

inline const std::string ProgramStarted = "Melding: Applicatie gestart.";

// Definition text: mode "Relaties", add new only, data from row 2 on,
// Zoeknaam from column A, Naam from column B.
extern const std::string AddSearchNameAndName;

// The .xls workbook of the reader tests: worksheet "Artikelen" with a header
// row, "A1" and "B2" in column A of rows 2 and 4, and a row 3 with only a
// formatted empty cell; a second worksheet "Tweede blad".
extern const std::string XlsFixture;

// Writes a workbook with one worksheet: a header row and one data row per
// search name (column A the name, column B "Naam van " and the name).
void WriteOrganisations(const std::string& path, const std::vector<std::string>& searchNames,
                        const std::string& sheet = "Blad1");

// `lines` followed by `more`.
std::vector<std::string> Joined(std::vector<std::string> lines, const std::vector<std::string>& more);

}  // namespace brugwerk::test
