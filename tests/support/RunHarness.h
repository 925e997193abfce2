// What a test of a whole import run needs: a fresh embedded administration,
// its writing connection handed to the mode registry, and a run log that
// writes into a temporary folder and echoes into a string instead of the
// console. The registry is emptied before and after.
#pragma once

#include "db/Database.h"
#include "engine/ImportManager.h"
#include "engine/LogManager.h"
#include "support/SaldoFixture.h"
#include "support/TempFolder.h"

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace brugwerk::test {

class RunHarness {
public:
    SaldoFixture saldo;
    db::Connection connection{saldo.AdministrationConnectionString()};
    std::ostringstream console;
    TempFolder logFolder;
    TLogManager log{logFolder.Path(), std::chrono::system_clock::now(), console};

    RunHarness() {
        TImportManager::Reset();
        TImportManager::SetConnection(saldo.Administration(), saldo.User(), saldo.Password(), &connection);
    }
    ~RunHarness() { TImportManager::Reset(); }
    RunHarness(const RunHarness&) = delete;
    RunHarness& operator=(const RunHarness&) = delete;

    // The lines logged so far, as the console received them.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(console.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

}  // namespace brugwerk::test
