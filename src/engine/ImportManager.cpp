/*
 * Runs one import from start to summary, and keeps the program-wide registry of modes, connection
 * settings, progress bar, stop flag and warnings in a single function-local static. RunImport
 * builds the data helper and calls RunSteps. RunSteps logs the start, hands the run data to the
 * import object, opens a warnings list and the administration, and ends every path with finish.
 * RunWithAdministration opens the administration, makes the query and calls ProcessRows, which
 * gives each data row to ProcessRow, logs its warnings and failures and moves the progress bar. A
 * run that gets past the log-on throws unless SetConnection stored a connection first.
 */
#include "engine/ImportManager.h"

#include "db/Database.h"
#include "engine/Import.h"
#include "engine/ImportDataHelper.h"
#include "engine/ImportError.h"
#include "engine/LogManager.h"
#include "engine/UserInterface.h"
#include "saldo/Saldo.h"

#include <memory>
#include <optional>
#include <vector>

namespace brugwerk {

namespace {

struct RegistryState {
    TModes modes;
    std::string administrationCode;
    std::string userName;
    std::string password;
    db::Connection* connection = nullptr;
    TProgressBar* progressBar = nullptr;
    bool stopRequested = false;
    // Present only while RunSteps runs, so AddWarning outside a run drops its text instead of
    // storing it.
    std::optional<std::vector<std::string>> warnings;   // exists only during a run
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

constexpr const char* ModeNotFound =
    "Er is een fout opgetreden tijdens het importeren. De juiste importmode kon niet gevonden worden.";
constexpr const char* ConnectFailed =
    "Verbinden met Saldo is mislukt. Mogelijk zijn gebruikersnaam en wachtwoord niet goed ingesteld. "
    "U kunt dit configureren in het Instellingen venster.";
constexpr const char* ConnectFailedBecause = "Verbinden met Saldo is mislukt: ";

// Sends the run's lines to the log object of the run data, or to the log
// table when there is none.
class RunLog {
public:
    explicit RunLog(TLogManager* log) : log_(log) {}

    void Line(std::string_view kind, std::string_view text) const {
        if (log_ != nullptr) {
            log_->Log(kind, text);
        } else {
            TLogManager::LogToTable(kind, text);
        }
    }

    void Row(std::string_view kind, std::string_view text, int row) const {
        if (log_ != nullptr) {
            log_->LogRow(kind, text, row);
        } else {
            TLogManager::LogRowToTable(kind, text, row);
        }
    }

private:
    TLogManager* log_;
};

struct RunCounters {
    long long added = 0;
    long long changed = 0;
    long long deleted = 0;
    long long failed = 0;
};

// Processes the data rows; returns when the last row is done, a row asks to
// stop the run, or the user asked to stop.
void ProcessRows(const TImportData& data, TImport& importObject, const TImportDataHelper& helper,
                 const RunLog& log, RunCounters& counters) {
    RegistryState& state = State();
    TImportResult result;
    const int rowCount = helper.RowCount();
    for (int row = 0; row < rowCount; ++row) {
        importObject.ProcessRow(row, result);

        // The list exists here because RunSteps creates it before the rows start; warnings raised
        // during the row are logged whatever the row's outcome and emptied for the next row.
        for (const std::string& warning : *state.warnings) log.Line(LogWaarschuwing, warning);
        state.warnings->clear();

        // Failures are logged against the source grid row: with FirstRow 1, data row 0 is logged
        // as row 1.
        const int sourceRow = data.FirstRow + row;
        if (result.Success) {
            counters.added += result.NewCount;
            counters.changed += result.ChangedCount;
            counters.deleted += result.DeletedCount;
        } else if (result.StopRun) {
            log.Row(LogFout, result.Message, sourceRow);
            ++counters.failed;
            counters.added = counters.changed = counters.deleted = 0;
            return;
        } else {
            log.Row(LogFout, result.Message, sourceRow);
            ++counters.failed;
        }

        if (state.progressBar != nullptr) {
            state.progressBar->SetPosition(state.progressBar->Position() + 1);
            state.progressBar->Repaint();
        }

        // Pending user-interface events are handled between rows, so a stop request made meanwhile
        // takes effect after this row; the flag is cleared so it cannot stop the next run.
        ProcessPendingMessages();
        if (state.stopRequested) {
            state.stopRequested = false;
            log.Line(LogMelding, "Importrun afgebroken.");
            return;
        }
    }
}

// Opens the administration and runs the rows. Everything it creates is
// released when it returns or throws.
void RunWithAdministration(const TImportData& data, TImport& importObject,
                           const TImportDataHelper& helper, const RunLog& log,
                           saldo::Administration& administration, RunCounters& counters) {
    RegistryState& state = State();
    // Logged before Open, so the server version is in the log even when the log-on fails.
    log.Line(LogMelding, "SBC versie " + administration.Version());

    try {
        // A log-on failure gets the fixed hint about user name and password, and any other
        // std::exception is logged with the server's own text; both end the run without rows, and
        // finish still logs the all-zero summary.
        administration.Open(state.administrationCode, state.userName, state.password);
    } catch (const saldo::LogOnError&) {
        log.Line(LogFout, ConnectFailed);
        return;
    } catch (const std::exception& error) {
        // Not the log-on: the server says what did fail (a database that
        // does not exist, a configuration it cannot read, ...).
        log.Line(LogFout, std::string(ConnectFailedBecause) + error.what());
        return;
    }
    importObject.SetAdministration(&administration);

    // Thrown, not logged: RunSteps releases the run's objects and RunImport logs the end line
    // before passing it on.
    if (state.connection == nullptr) {
        throw ImportError("Er is geen databaseverbinding met de administratie ingesteld.");
    }
    auto query = std::make_unique<db::Query>(*state.connection);
    importObject.SetQuery(query.get());

    if (state.progressBar != nullptr) {
        state.progressBar->SetMinimum(0);
        state.progressBar->SetPosition(0);
        // One step per data row, as ProcessRows adds 1 after each row: 10 rows move the position
        // from 0 to the maximum 9.
        state.progressBar->SetMaximum(helper.RowCount() - 1);
    }

    ProcessRows(data, importObject, helper, log, counters);
}

std::string Summary(const RunCounters& counters) {
    return "Aantal nieuw: " + std::to_string(counters.added) +
           ", aantal gewijzigd: " + std::to_string(counters.changed) +
           ", aantal verwijderd: " + std::to_string(counters.deleted) +
           ", aantal mislukt: " + std::to_string(counters.failed);
}

// From the start line to the summary. Once the mapping's display is
// suspended, the summary is logged and the run's objects are released on
// every path.
void RunSteps(const TImportData& data, TImport& importObject, TImportDataHelper& helper,
              const RunLog& log, RunCounters& counters) {
    RegistryState& state = State();
    log.Line(LogMelding, "Importrun gestart (druk op ESC om de import af te breken).");
    // Comes first so the import object holds this run's action and data before any row is
    // processed.
    importObject.TakeRunData(helper);
    state.warnings.emplace();
    // Destroyed on every way out of RunSteps, a throw included, so the warnings list never
    // outlives the run.
    struct WarningsEnd {
        ~WarningsEnd() { State().warnings.reset(); }
    } warningsEnd;

    std::unique_ptr<saldo::Administration> administration = saldo::CreateAdministration();
    // The mapping's display stays suspended until finish enables it again.
    if (data.Mapping != nullptr) data.Mapping->DisableControls();

    // Clears the import object's pointers before the administration they refer to is released, and
    // logs the summary with whatever counts the run reached.
    auto finish = [&] {
        importObject.SetAdministration(nullptr);
        importObject.SetQuery(nullptr);
        log.Line(LogMelding, Summary(counters));
        if (state.progressBar != nullptr) state.progressBar->SetPosition(state.progressBar->Maximum());
        if (data.Mapping != nullptr) data.Mapping->EnableControls();
        administration.reset();
    };
    try {
        RunWithAdministration(data, importObject, helper, log, *administration, counters);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

}  // namespace

void TImportManager::RegisterMode(const TMode& mode) { State().modes.Modes.push_back(mode); }

TModes TImportManager::GetModes() { return State().modes; }

TMode TImportManager::FindMode(const std::string& name) {
    for (const TMode& mode : State().modes.Modes) {
        if (mode.Name == name) return mode;
    }
    return TMode{};
}

void TImportManager::SetConnection(const std::string& administrationCode, const std::string& userName,
                                   const std::string& password, db::Connection* connection) {
    RegistryState& state = State();
    state.administrationCode = administrationCode;
    state.userName = userName;
    state.password = password;
    state.connection = connection;
}

void TImportManager::SetProgressBar(TProgressBar* progressBar) { State().progressBar = progressBar; }

void TImportManager::RequestStop() { State().stopRequested = true; }

void TImportManager::AddWarning(const std::string& text) {
    RegistryState& state = State();
    if (state.warnings) state.warnings->push_back(text);
}

// A missing import object is logged as a failed mode lookup, and the call ends without a start
// line, summary or end line.
void TImportManager::RunImport(const TImportData& data, TImport* importObject) {
    const RunLog log(data.Log);
    if (importObject == nullptr) {
        log.Line(LogFout, ModeNotFound);
        return;
    }

    RunCounters counters;
    auto helper = std::make_unique<TImportDataHelper>(data);
    try {
        RunSteps(data, *importObject, *helper, log, counters);
    } catch (...) {
        // The end line is logged on the error path too; a std::exception from the log here is
        // swallowed, so the original error is the one rethrown.
        try {
            log.Line(LogMelding, "Importrun afgerond.");
        } catch (const std::exception&) {
            // The log failed as well; the first error is the one to report.
        }
        throw;
    }
    log.Line(LogMelding, "Importrun afgerond.");
}

// Replaces the whole registry with a default one, which also drops the progress bar, the stop flag
// and any warnings list.
void TImportManager::Reset() { State() = RegistryState{}; }

}  // namespace brugwerk

