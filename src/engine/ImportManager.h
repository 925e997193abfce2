// TImportManager: the hub between the front ends and the modes. It keeps the
// registered modes, holds the connection settings of the next run and runs an
// import: it opens the administration at the business-object server, hands
// the rows one by one to the mode's import object, logs every failure with
// its source row number, counts the outcome, moves the progress bar and
// honours a stop request. All state is class-level: one per program.
#pragma once

#include "engine/ImportRecords.h"

#include <string>

namespace db {
class Connection;
}

namespace brugwerk {

class TProgressBar;

class TImportManager {
public:
    TImportManager() = delete;

    // Appends a copy of the mode (no check for duplicate names). The import
    // object stays owned by the registering code for the life of the program.
    static void RegisterMode(const TMode& mode);
    static TModes GetModes();
    // The first mode named exactly `name`; an empty TMode (no import object)
    // when none is.
    static TMode FindMode(const std::string& name);

    // Stored for the following runs. `connection` is the writing connection
    // of the administration; not owned, must outlive the runs.
    static void SetConnection(const std::string& administrationCode, const std::string& userName,
                              const std::string& password, db::Connection* connection);
    // Not owned; nullptr for none.
    static void SetProgressBar(TProgressBar* progressBar);

    // Asks the running import to stop after the current row.
    static void RequestStop();
    // Adds a warning for the row being processed; ignored outside a run.
    static void AddWarning(const std::string& text);

    // The import run. Rows that fail are logged and counted; an error outside
    // any row (the server cannot be created, the query cannot be made) is
    // logged as far as the run got and then thrown to the front end.
    static void RunImport(const TImportData& data, TImport* importObject);

    // Empties the registry and the connection settings (program end, tests).
    static void Reset();
};

}  // namespace brugwerk
