// The unattended front end as a user meets it: the real `brugwerk` program,
// started as a child process over a BRUGWERK_HOME with the embedded server,
// a settings file and definitions. Here: which files a run reads and how
// the options shape the reading. Every run is checked on its exit code, the
// lines of its log file (which ProgramHome::Run compares with the console)
// and what it stored.
#include "frontends/commandline/ProgramHome.h"
#include "support/TempFolder.h"
#include "support/Workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using test::AddSearchNameAndName;
using test::Joined;
using test::ProgramStarted;
using test::WriteOrganisations;
using test::XlsFixture;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

class CommandLineSources : public test::ProgramTest {};

TEST_F(CommandLineSources, ADirectoryImportsItsVisibleMatchingFilesInDirectoryOrder) {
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
        // Neither a workbook nor a text file: nothing is read (see below).
        {"f.txt", {0, {}}},
    };
    const struct {
        Lines Options;
        Lines Imported;   // in any order; the run follows the directory
    } cases[] = {
        {{}, {"a.xls", "b.XLSX"}},
        {{"-ef", ".xls|.xlsx|.csv"}, {"a.xls", "b.XLSX", "c.csv"}},
        {{"-ef", ".CSV|.txt"}, {"c.csv", "f.txt"}},
        {{"-ef", ".ods"}, {}},
        {{"-ef"}, {}},   // an empty list takes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options));
        Lines expected{ProgramStarted};
        Lines names;
        std::string errors;
        for (const auto& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (std::find(c.Imported.begin(), c.Imported.end(), name) == c.Imported.end()) continue;
            if (name == "f.txt") {
                // A file of neither kind is reported, not run as an empty file.
                errors = "Het opgegeven bronbestand heeft een onbekend bestandsformaat: " + (source / name).string();
                expected.push_back("Fout: " + errors);
                errors += "\n";
                continue;
            }
            expected = Joined(expected, home.RunLines({}, outcomes.at(name).Added, 0, 0, 0));
            names = Joined(names, outcomes.at(name).SearchNames);
        }
        std::sort(names.begin(), names.end());

        test::ProgramRun run = home.Run(Joined({definition, "DEMO", source.string()}, c.Options));
        EXPECT_EQ(run.ExitCode, errors.empty() ? 0 : 1);
        EXPECT_EQ(run.Errors, errors);
        EXPECT_EQ(run.Lines, expected);
        EXPECT_EQ(home.SearchNames(), names);
        home.Saldo().Execute("DELETE FROM RELATIE");
    }

    // Imported files stay where and as they are.
    EXPECT_EQ(test::ReadFile((source / "a.xls").string()), test::ReadFile(XlsFixture));
    EXPECT_EQ(test::ReadFile((source / "c.csv").string()), "Zoeknaam;Naam\nC-EEN;Een\nC-TWEE;Twee\nC-DRIE;Drie\n");
    EXPECT_TRUE(fs::is_regular_file(source / "b.XLSX"));
}

TEST_F(CommandLineSources, TheDelimiterOfATextFileComesFromWbnst) {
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

TEST_F(CommandLineSources, WbnstChoosesTheWorksheetByItsExactName) {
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

TEST_F(CommandLineSources, NswrKeepsBlankRowsOfAWorkbookAlsoAsTheLastParameter) {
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

TEST_F(CommandLineSources, DfGivesTheDateFormat) {
    const std::string definition = home.WriteDefinition("relaties.imp", AddSearchNameAndName +
                                                        "koppeling saldoveld=\"KvK datum\" kolom=\"C\"\n");
    const std::string file = home.File("relaties.csv");
    test::WriteFile(file, "Zoeknaam;Naam;KvK datum\nDATUM;Naam;31-12-2013\n");
    const std::string invalidDate = "Fout: Regel 2: Er staat een ongeldige waarde in veld: KvK datum";
    const struct {
        Lines Options;
        Lines RowLines;
        Lines Stored;   // KVKDATUM of the stored organisations
    } cases[] = {
        {{"-df", "dd-mm-yyyy"}, {}, {"2013-12-31"}},
        {{"-df", "mm-dd-yyyy"}, {invalidDate}, {}},
        {{}, {invalidDate}, {}},   // month first without a format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options));
        test::ProgramRun run = home.Run(Joined({definition, "DEMO", file}, c.Options));
        EXPECT_EQ(run.ExitCode, 0);
        const int added = static_cast<int>(c.Stored.size());
        EXPECT_EQ(run.Lines, Joined({ProgramStarted}, home.RunLines(c.RowLines, added, 0, 0, 1 - added)));
        Lines stored;
        for (const auto& row : home.Saldo().Select("SELECT KVKDATUM FROM RELATIE")) stored.push_back(row.front());
        EXPECT_EQ(stored, c.Stored);
        home.Saldo().Execute("DELETE FROM RELATIE");
    }
}

}  // namespace
}  // namespace brugwerk
