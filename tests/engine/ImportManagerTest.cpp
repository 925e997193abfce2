/*
 * Tests for TImportManager's static run loop, which drives a mode over every source row and writes
 * start, version, per-row error, warning, stop and summary lines. The ImportRun fixture builds
 * source rows through test::RunData, binds the field "Opdracht" to column 0 and calls RunImport
 * with a ScriptedMode, whose instruction per row decides success, failure, warning or a stop
 * request. Results are read back from the harness's Lines(), from the mode's processed list and
 * from a CountingProgressBar. Because the manager keeps its progress bar, connection, warnings and
 * stop request in static state, each test sets what it needs. The registry tests call Reset before
 * and after so no modes leak into other tests.
 */
#include "db/Database.h"
#include "engine/Import.h"
#include "engine/ImportError.h"
#include "engine/ImportManager.h"
#include "engine/LogManager.h"
#include "engine/UserInterface.h"
#include "support/RunData.h"
#include "support/RunHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace brugwerk {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A mode whose rows say what to do in their column "Opdracht": "ok" adds one
// record, "fout" fails, "stop" fails and stops the run, "waarschuwing" warns
// and adds, "escape" asks the run to stop (as the Escape key does) and adds.
class ScriptedMode : public TImport {
public:
    // Zero-based row indices in the order AddNew received them; a run stopped by the third row
    // leaves 0, 1, 2, which shows exactly which rows the loop reached.
    std::vector<int> processed;

    void AddNew(int row, TImportResult& result) override {
        processed.push_back(row);
        // The instruction is read by field name, so it is only found when the run maps "Opdracht"
        // to a source column, as ImportRun::Run does.
        const std::string what = Data()->Value("Opdracht", row);
        if (what == "fout") throw ImportError("Rij " + std::to_string(row) + " kan niet verwerkt worden");
        if (what == "stop") {
            // StopRun is set before the throw so the manager receives the stop together with the
            // failure; the expected summary then drops the earlier successes and counts only the
            // one failed row.
            result.StopRun = true;
            throw ImportError("Stoppen");
        }
        // The warning goes through the static AddWarning rather than the result, and the run logs
        // it once, right after this row's outcome.
        if (what == "waarschuwing") TImportManager::AddWarning("Let op bij rij " + std::to_string(row));
        // A stop request does not fail the row: the code goes on to report success, so the escape
        // row is still counted as new.
        if (what == "escape") TImportManager::RequestStop();
        // Every field is set so the row reports exactly one new record and nothing else, whatever
        // values the result held before.
        result.Success = true;
        result.Message.clear();
        result.NewCount = 1;
        result.ChangedCount = 0;
        result.DeletedCount = 0;
    }
};

// Records the last minimum, maximum and position set and counts repaints; the start value 99 makes
// a value the manager never set stand out.
class CountingProgressBar : public TProgressBar {
public:
    int minimum = 99, maximum = 99, position = 99, repaints = 0;
    void SetMinimum(int value) override { minimum = value; }
    void SetMaximum(int value) override { maximum = value; }
    void SetPosition(int value) override { position = value; }
    int Minimum() const override { return minimum; }
    int Maximum() const override { return maximum; }
    int Position() const override { return position; }
    void Repaint() override { ++repaints; }
};

// Members used below, such as log, console, saldo, connection and Lines(), come from
// test::RunHarness.
class ImportRun : public ::testing::Test, protected test::RunHarness {
protected:
    ScriptedMode mode;

    // Runs over source rows 1.. whose column A holds the row's instruction.
    void Run(const std::vector<std::string>& instructions, TImport* importObject) {
        test::RunData run({});
        // Each instruction becomes a source row with a single cell, so row i of the run reads
        // instructions[i].
        for (const std::string& instruction : instructions) run.AddSourceRow({instruction});
        run.MapColumn("Opdracht", 0);
        run.Data().Action = ActionAddNew;
        run.Data().FirstRow = 1;
        // Pointing Log at the harness's log sends lines there; when Log is left unset the lines go
        // to the log table instead, as WithoutALogObjectLinesGoToTheLogTable shows.
        run.Data().Log = &log;
        TImportManager::RunImport(run.Data(), importObject);
    }

    // The expected version is read from a freshly created administration, so the check follows
    // whatever version the library reports.
    std::string VersionLine() const { return "Melding: SBC versie " + saldo::CreateAdministration()->Version(); }
};

// Start and End frame every run that finds its mode; a run without an import object logs neither.
constexpr const char* Start = "Melding: Importrun gestart (druk op ESC om de import af te breken).";
constexpr const char* End = "Melding: Importrun afgerond.";

TEST_F(ImportRun, WithoutDataRowsLogsZerosAndMovesNoRow) {
    CountingProgressBar bar;
    TImportManager::SetProgressBar(&bar);
    Run({}, &mode);
    EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(),
                                     "Melding: Aantal nieuw: 0, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                     "aantal mislukt: 0",
                                     End));
    EXPECT_EQ(bar.minimum, 0);
    // The bar spans 0 to row count minus one, so with zero rows the maximum is -1; five rows give
    // 4.
    EXPECT_EQ(bar.maximum, -1);
    EXPECT_TRUE(mode.processed.empty());
}

TEST_F(ImportRun, FailingRowsAreLoggedWithTheirSourceRowAndCounted) {
    CountingProgressBar bar;
    TImportManager::SetProgressBar(&bar);
    Run({"ok", "fout", "ok", "fout", "ok"}, &mode);
    // The "Regel" number is the zero-based row index plus one: the failing row 1 is logged as
    // Regel 2 and row 3 as Regel 4.
    EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(),
                                     "Fout: Regel 2: Rij 1 kan niet verwerkt worden",
                                     "Fout: Regel 4: Rij 3 kan niet verwerkt worden",
                                     "Melding: Aantal nieuw: 3, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                     "aantal mislukt: 2",
                                     End));
    EXPECT_EQ(bar.maximum, 4);
    EXPECT_EQ(bar.position, 4);
    // One repaint per processed row: five rows give five repaints, and the position ends at the
    // last index, 4.
    EXPECT_EQ(bar.repaints, 5);
}

TEST_F(ImportRun, AFailingRowThatStopsTheRunDiscardsTheCounts) {
    Run({"ok", "ok", "stop", "ok"}, &mode);
    // Row 3 ("ok") is never processed, because the stop takes effect right after row 2 fails.
    EXPECT_THAT(mode.processed, ElementsAre(0, 1, 2));
    // The two earlier successes are discarded, so the summary shows 0 new and only the stopping
    // row as failed.
    EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(), "Fout: Regel 3: Stoppen",
                                     "Melding: Aantal nieuw: 0, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                     "aantal mislukt: 1",
                                     End));
}

TEST_F(ImportRun, AWarningIsLoggedOnceRightAfterItsRow) {
    Run({"ok", "ok", "ok", "waarschuwing", "fout", "ok"}, &mode);
    // The warning from row 3 appears before the failure of row 4 and carries no "Regel" prefix.
    EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(), "Waarschuwing: Let op bij rij 3",
                                     "Fout: Regel 5: Rij 4 kan niet verwerkt worden",
                                     "Melding: Aantal nieuw: 5, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                     "aantal mislukt: 1",
                                     End));
    // Outside a run there is no list to add to.
    TImportManager::AddWarning("buiten een run");
    // A warning added between runs is dropped: the next run's output must not contain it.
    Run({"ok"}, &mode);
    EXPECT_EQ(console.str().find("buiten een run"), std::string::npos);
}

TEST_F(ImportRun, AStopRequestEndsTheRunAfterTheCurrentRow) {
    std::vector<std::string> rows(10, "ok");
    rows[6] = "escape";   // Escape pressed during row 7
    Run(rows, &mode);
    // Rows 7 to 9 are skipped, and the summary counts 7 new rows because the escape row itself
    // succeeded.
    EXPECT_THAT(mode.processed, ElementsAre(0, 1, 2, 3, 4, 5, 6));
    EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(), "Melding: Importrun afgebroken.",
                                     "Melding: Aantal nieuw: 7, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                     "aantal mislukt: 0",
                                     End));
    // The request was cleared: the next run goes all the way.
    mode.processed.clear();
    // Both rows are processed, so the stop request does not carry over into a later run.
    Run({"ok", "ok"}, &mode);
    EXPECT_EQ(mode.processed.size(), 2u);
}

TEST_F(ImportRun, AWrongPasswordProcessesNoRow) {
    // A wrong password makes the connection fail before any row; the run still logs the start,
    // version and a zero summary.
    TImportManager::SetConnection(saldo.Administration(), saldo.User(), "verkeerd", &connection);
    Run({"ok", "ok"}, &mode);
    EXPECT_TRUE(mode.processed.empty());
    EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(),
                                     "Fout: Verbinden met Saldo is mislukt. Mogelijk zijn gebruikersnaam en "
                                     "wachtwoord niet goed ingesteld. U kunt dit configureren in het "
                                     "Instellingen venster.",
                                     "Melding: Aantal nieuw: 0, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                     "aantal mislukt: 0",
                                     End));
}

TEST_F(ImportRun, AnOpenThatFailsForAnotherReasonThanTheLogOnSaysItsCause) {
    const std::string database = saldo.Folder().File("DEMO.db");
    const struct {
        std::string Administration;
        std::string Line;
    } cases[] = {
        {"ONBEKEND", "Fout: Verbinden met Saldo is mislukt: Administratie \"ONBEKEND\" bestaat niet."},
        {"DEMO", "Fout: Verbinden met Saldo is mislukt: De database van administratie DEMO kan niet geopend worden: "
                 "De database " + database + " bestaat niet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Administration);
        // The rename happens only in the second case, so "ONBEKEND" is tried while the DEMO
        // database file still exists and "DEMO" is tried after it is gone.
        if (c.Administration == "DEMO") std::filesystem::rename(database, database + ".weg");
        // The console is emptied between cases because the expected lines cover a single run.
        console.str("");
        TImportManager::SetConnection(c.Administration, saldo.User(), saldo.Password(), &connection);
        Run({"ok"}, &mode);
        EXPECT_TRUE(mode.processed.empty());
        EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(), c.Line,
                                         "Melding: Aantal nieuw: 0, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                         "aantal mislukt: 0",
                                         End));
    }
    // The server made no empty database in its place.
    EXPECT_FALSE(std::filesystem::exists(database));
}

TEST_F(ImportRun, WithoutAnImportObjectOnlyTheModeErrorIsLogged) {
    // Without an import object only the mode error is logged, with no start or summary line.
    Run({"ok"}, nullptr);
    EXPECT_THAT(Lines(), ElementsAre("Fout: Er is een fout opgetreden tijdens het importeren. De juiste "
                                     "importmode kon niet gevonden worden."));
}

TEST_F(ImportRun, AnErrorOutsideTheRowsEndsTheRunAndReachesTheCaller) {
    // No writing connection: the query cannot be made after the administration opened.
    TImportManager::SetConnection(saldo.Administration(), saldo.User(), saldo.Password(), nullptr);
    test::RunData run({{"ok"}});
    run.MapColumn("Opdracht", 0);
    run.Data().Action = ActionAddNew;
    run.Data().Log = &log;
    EXPECT_THROW(TImportManager::RunImport(run.Data(), &mode), ImportError);
    // Even when the error escapes, the mapping controls are enabled again and the mode's
    // administration is cleared.
    EXPECT_FALSE(run.Data().Mapping->ControlsDisabled());
    EXPECT_EQ(mode.Administration(), nullptr);
    EXPECT_THAT(Lines(), ElementsAre(Start, VersionLine(),
                                     "Melding: Aantal nieuw: 0, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                     "aantal mislukt: 0",
                                     End));

    // Without a server there is no administration object: no summary.
    console.str("");
    // With no connector installed, saldo::Error reaches the caller; no administration object
    // exists, so neither a version line nor a summary is logged.
    saldo::InstallConnector(nullptr);
    EXPECT_THROW(TImportManager::RunImport(run.Data(), &mode), saldo::Error);
    EXPECT_THAT(Lines(), ElementsAre(Start, End));
}

TEST_F(ImportRun, WithoutALogObjectLinesGoToTheLogTable) {
    TLogTable table;
    TLogManager::SetLogTable(&table);
    // Without a Log object the rows "ok" and "fout" are written to the table set just before the
    // run.
    test::RunData run({{"ok"}, {"fout"}});
    run.MapColumn("Opdracht", 0);
    run.Data().Action = ActionAddNew;
    TImportManager::RunImport(run.Data(), &mode);
    // The table is unset right after the run because it is a local that must not be written to
    // after this test ends.
    TLogManager::SetLogTable(nullptr);

    std::vector<std::string> messages;
    std::vector<std::optional<int>> rows;
    for (const TLogTableRow& row : table.Rows()) {
        messages.push_back(row.MTYPE + ": " + row.MESSAGE);
        rows.push_back(row.REGEL);
    }
    EXPECT_THAT(messages, ElementsAre(Start, VersionLine(), "Fout: Rij 1 kan niet verwerkt worden",
                                      "Melding: Aantal nieuw: 1, aantal gewijzigd: 0, aantal verwijderd: 0, "
                                      "aantal mislukt: 1",
                                      End));
    // In the table the row number sits in REGEL rather than in the message: the failure of row
    // index 1 has REGEL 2.
    EXPECT_EQ(rows[2], 2);
    // The summary line belongs to no row, so its REGEL stays empty.
    EXPECT_FALSE(rows[3].has_value());
    EXPECT_TRUE(console.str().empty());
}

TEST(ModeRegistry, FindsModesByExactNameInRegistrationOrder) {
    // The registry is static; Reset clears it so that only these three modes are present.
    TImportManager::Reset();
    ScriptedMode first, second;
    TMode a;
    a.Name = "Relaties";
    a.ImportObject = &first;
    TMode b = a;
    b.ImportObject = &second;
    TMode c;
    c.Name = "Artikelen";
    TImportManager::RegisterMode(a);
    TImportManager::RegisterMode(b);
    TImportManager::RegisterMode(c);

    // Two modes share the name "Relaties"; FindMode returns the first one registered.
    EXPECT_EQ(TImportManager::FindMode("Relaties").ImportObject, &first);
    // Names are matched case-sensitively; a miss returns a TMode with a null ImportObject and an
    // empty name.
    EXPECT_EQ(TImportManager::FindMode("relaties").ImportObject, nullptr);
    EXPECT_EQ(TImportManager::FindMode("").Name, "");
    std::vector<std::string> names;
    for (const TMode& mode : TImportManager::GetModes().Modes) names.push_back(mode.Name);
    // Duplicates are kept and listed in registration order.
    EXPECT_THAT(names, ElementsAre("Relaties", "Relaties", "Artikelen"));
    TImportManager::Reset();
}

}  // namespace
}  // namespace brugwerk
