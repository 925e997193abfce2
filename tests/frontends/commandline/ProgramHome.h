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

inline const std::string ProgramStarted = "Melding: Applicatie gestart.";

// `lines` followed by `more`.
std::vector<std::string> Joined(std::vector<std::string> lines, const std::vector<std::string>& more);

}  // namespace brugwerk::test
