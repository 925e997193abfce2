/*
 * Helpers for the end-to-end tests that run the real program as a child process. ProgramHome
 * writes the settings file and binary definitions into its folder, then Run starts the program.
 * Run requires that no log file is left from an earlier run, reads and deletes the one new log,
 * and checks its name, its CR LF line ends and that it matches the console output. RunLines builds
 * the lines a normal run is expected to log around the per-row lines, so each test states only its
 * row failures and counts.
 */
#include "frontends/commandline/ProgramHome.h"

#include "sources/definition/DefinitionText.h"
#include "sources/definition/ImportDefinition.h"
#include "support/Workbook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace brugwerk::test {

namespace {

// Splits on a separator of any length; a separator at the very end adds no empty line, and empty
// text gives no lines. For example, "a\r\n\r\nb\r\n" split on CR LF gives {"a", "", "b"}.
std::vector<std::string> Split(const std::string& text, const std::string& lineEnd) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find(lineEnd, start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));   // an unended last line
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + lineEnd.size();
    }
    return lines;
}

// Only the folder's direct entries are searched, and only by name prefix, so a log in a subfolder
// is never seen.
std::vector<std::filesystem::path> LogFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("Importrun_log_", 0) == 0) files.push_back(entry.path());
    }
    return files;
}

// The moment a log file name stands for: "Importrun_log_dd-mm-yyyy_hh-nn-ss.txt"
// in local time. Fails the test for any other name.
std::time_t LogNameTime(const std::string& name) {
    // A '9' in the pattern stands for any digit, and every other character must match exactly.
    // "Importrun_log_" is 14 characters long, so the day starts at 14, the month at 17, the year
    // at 20 and the time at 25, 28 and 31.
    const std::string pattern = "Importrun_log_99-99-9999_99-99-99.txt";
    bool matches = name.size() == pattern.size();
    for (std::size_t i = 0; matches && i < name.size(); ++i) {
        matches = pattern[i] == '9' ? name[i] >= '0' && name[i] <= '9' : name[i] == pattern[i];
    }
    if (!matches) {
        ADD_FAILURE() << "log file name " << name;
        // The 0 returned here is an epoch time earlier than any run, so Run's moment check fails
        // as well.
        return 0;
    }
    auto number = [&](std::size_t position, std::size_t length) { return std::stoi(name.substr(position, length)); };
    std::tm local{};
    local.tm_mday = number(14, 2);
    local.tm_mon = number(17, 2) - 1;
    local.tm_year = number(20, 4) - 1900;
    local.tm_hour = number(25, 2);
    local.tm_min = number(28, 2);
    local.tm_sec = number(31, 2);
    // A value of -1 lets mktime decide whether summer time applies to that local moment.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

// The smallest runnable definition, which adds relations with Zoeknaam from column A and Naam from
// column B starting at row 2. Tests append more koppeling lines to it.
const std::string AddSearchNameAndName = R"(mode "Relaties"
actie 1
eerste-rij 2
koppeling saldoveld="Zoeknaam" kolom="A"
koppeling saldoveld="Naam" kolom="B"
)";

const std::string XlsFixture = std::string(BRUGWERK_SOURCE_DIR) + "/tests/sources/fixtures/fixture.xls";

// Writes a header row followed by one row per search name, with the name "Naam van <name>".
void WriteOrganisations(const std::string& path, const std::vector<std::string>& searchNames,
                        const std::string& sheet) {
    WorksheetTable table{sheet, {{TextCell("Zoeknaam"), TextCell("Naam")}}};
    for (const std::string& name : searchNames) {
        table.Rows.push_back({TextCell(name), TextCell("Naam van " + name)});
    }
    WriteWorkbook(path, {table});
}

// The first list is taken by value, so the caller's list is left unchanged.
std::vector<std::string> Joined(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

ProgramHome::ProgramHome() = default;

// Reading always uses the administration pattern; writing uses the same pattern unless a different
// connection is given. Administratie=VORIGE is what LastAdministration later finds replaced by the
// program.
void ProgramHome::WriteSettings(const std::string& writeConnection) const {
    const std::string administration = saldo_.AdministrationConnectionPattern();
    WriteFile(File("brugwerk.ini"),
              "[ALGEMEEN]\n"
              "Administratie=VORIGE\n"
              "LaatsteAdministratieIndex=0\n"
              "SaldoGebruikersnaam=" + saldo_.User() + "\n"
              "SaldoWachtwoord=" + saldo_.Password() + "\n"
              "[ADO]\n"
              "ConnectionString=" + saldo_.SystemConnectionString() + "\n"
              "ConnectionStringLezen=" + administration + "\n"
              "ConnectionStringSchrijven=" + (writeConnection.empty() ? administration : writeConnection) + "\n");
}

std::string ProgramHome::LastAdministration() const {
    bool general = false;
    for (const std::string& line : Split(ReadFile(File("brugwerk.ini")), "\n")) {
        // A line starting with '[' opens a section, so Administratie= counts only inside
        // [ALGEMEEN] and not under a key of the same name elsewhere.
        if (!line.empty() && line.front() == '[') general = line.rfind("[ALGEMEEN]", 0) == 0;
        if (general && line.rfind("Administratie=", 0) == 0) return line.substr(line.find('=') + 1);
    }
    // A settings file without the key is a test failure, not an empty answer.
    throw std::runtime_error("no Administratie in brugwerk.ini");
}

std::string ProgramHome::WriteDefinition(const std::string& name, const std::string& text) const {
    const std::string path = File(name);
    WriteImportDefinition(path, ParseDefinitionText(text));
    return path;
}

// The log folder is the one named in BRUGWERK_HOME at call time, or else the home folder.
ProgramRun ProgramHome::Run(const std::vector<std::string>& arguments, bool closeOutput) const {
    // The log goes to the application-data folder of the moment, which a
    // test may have pointed elsewhere.
    const char* home = std::getenv("BRUGWERK_HOME");
    const std::filesystem::path logFolder = home != nullptr ? std::filesystem::path(home) : Path();
    EXPECT_TRUE(LogFiles(logFolder).empty()) << "a log file of an earlier run is left";

    // Both readings have one-second resolution and bracket the child run, so the time in the log
    // name must fall between them.
    const std::time_t started = std::time(nullptr);
    const ChildResult child = RunChild(BRUGWERK_PROGRAM_PATH, arguments, closeOutput);
    const std::time_t ended = std::time(nullptr);

    ProgramRun run;
    run.ExitCode = child.ExitCode;
    run.Errors = child.Errors;

    const std::vector<std::filesystem::path> logs = LogFiles(logFolder);
    // Zero or several logs leave Lines empty, and the failure shows the console output instead.
    if (logs.size() != 1) {
        ADD_FAILURE() << logs.size() << " log files after one run; output:\n" << child.Output << child.Errors;
        return run;
    }
    const std::string name = logs.front().filename().string();
    const std::time_t named = LogNameTime(name);
    EXPECT_TRUE(named >= started && named <= ended) << name << " is not named after the moment of the run";

    const std::string content = ReadFile(logs.front().string());
    // Removing the log keeps the empty-folder check at the start of the next Run true.
    std::filesystem::remove(logs.front());
    // Every line ends in CR LF; there is no other line break.
    EXPECT_TRUE(content.empty() || (content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") == 0))
        << "the log does not end with CR LF";
    // Because splitting is on CR LF only, a lone CR or LF stays inside a line and the loop below
    // catches it.
    run.Lines = Split(content, "\r\n");
    for (const std::string& line : run.Lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line break in: " << line;
    }
    // The console shows the same lines, LF ended.
    if (!closeOutput) {
        // With output closed there is no console text to compare.
        EXPECT_EQ(Split(child.Output, "\n"), run.Lines) << "console and log file differ";
    }
    return run;
}

// The lines every completed run logs: two start lines, the given row lines, the counts in the
// fixed order new, changed, deleted, failed, and the end line. For example, RunLines({}, 2, 0, 0,
// 0) yields four lines ending in "aantal nieuw: 2, ... aantal mislukt: 0".
std::vector<std::string> ProgramHome::RunLines(const std::vector<std::string>& rowLines, int added, int changed,
                                               int deleted, int failed) const {
    std::vector<std::string> lines{"Melding: Importrun gestart (druk op ESC om de import af te breken).",
                                   "Melding: SBC versie " + saldo::CreateAdministration()->Version()};
    lines.insert(lines.end(), rowLines.begin(), rowLines.end());
    lines.push_back("Melding: Aantal nieuw: " + std::to_string(added) + ", aantal gewijzigd: " +
                    std::to_string(changed) + ", aantal verwijderd: " + std::to_string(deleted) +
                    ", aantal mislukt: " + std::to_string(failed));
    lines.push_back("Melding: Importrun afgerond.");
    return lines;
}

std::vector<std::string> ProgramHome::SearchNames() const {
    std::vector<std::string> names;
    // The query orders the names, so tests can compare them against a sorted list.
    for (const auto& row : saldo_.Select("SELECT ZOEKNAAM FROM RELATIE ORDER BY ZOEKNAAM")) {
        names.push_back(row.front());
    }
    return names;
}

}  // namespace brugwerk::test
