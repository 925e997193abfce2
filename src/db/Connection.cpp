#include "db/Database.h"
#include "db/Statement.h"

#include <filesystem>
#include <mutex>
#include <sstream>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

// The ODBC backend's header needs the ODBC development headers; its
// registration function is all that is used here.
extern "C" void register_factory_odbc();

namespace db {

namespace {

// The backends are linked in; registering them keeps SOCI from looking for
// backend libraries at run time.
void RegisterBackends() {
    static std::once_flag once;
    std::call_once(once, [] {
        soci::register_factory_sqlite3();
        soci::register_factory_postgresql();
        ::register_factory_odbc();
    });
}

// The text before "://" must name a backend that is linked in; the library
// would say so in English. The string itself is not repeated: it may hold a
// password.
void CheckBackendName(const std::string& connectionString) {
    const std::size_t end = connectionString.find("://");
    const std::string name = end == std::string::npos ? std::string() : connectionString.substr(0, end);
    if (name != "sqlite3" && name != "postgresql" && name != "odbc") {
        throw Error("De verbindingsreeks noemt geen bekende soort database: ze moet beginnen met sqlite3://, "
                    "postgresql:// of odbc://.");
    }
}

}  // namespace

std::optional<std::string> SqliteDatabaseFile(const std::string& connectionString) {
    static constexpr std::string_view prefix = "sqlite3://";
    if (connectionString.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    // Read exactly as SOCI's SQLite backend reads it (SOCI 4.0), so that the
    // file found here is the file that opening will use: "key=value" pairs
    // split at blanks; a value starting with '"' runs to the next '"' after a
    // blank, or ends with its own last '"'; without "db" or "dbname" the
    // whole text is the file.
    const std::string rest = connectionString.substr(prefix.size());
    std::string file = rest;
    std::istringstream in(rest);
    while (!in.eof() && rest.find('=') != std::string::npos) {
        std::string key;
        std::string value;
        std::getline(in, key, '=');
        std::getline(in, value, ' ');
        if (!value.empty() && value[0] == '"') {
            std::string quoted = value.substr(1);
            if (!quoted.empty() && quoted.back() == '"') {
                quoted.pop_back();
            } else {
                std::getline(in, value, '"');
                quoted += " " + value;
                std::string after;
                std::getline(in, after, ' ');
            }
            value = quoted;
        }
        if (key == "db" || key == "dbname") file = value;
    }
    return file;
}

Connection::Connection(const std::string& connectionString, OpenMode mode) : connectionString_(connectionString) {
    RegisterBackends();
    CheckBackendName(connectionString);
    if (mode == OpenMode::Existing) {
        if (std::optional<std::string> file = SqliteDatabaseFile(connectionString);
            file && file->rfind(":memory:", 0) != 0 && !std::filesystem::exists(*file)) {
            throw Error("De database " + *file + " bestaat niet.");
        }
    }
    try {
        session_ = std::make_unique<soci::session>(connectionString);
    } catch (const std::exception& error) {
        throw Error(std::string("De verbinding met de database kan niet gemaakt worden: ") + error.what());
    }
    if (BackendName() == "sqlite3") {
        // Waits for another writer instead of failing at once; WAL lets
        // readers and one writer work side by side.
        detail::ExecuteSqlite(*session_, "PRAGMA busy_timeout = 10000");
        detail::ExecuteSqlite(*session_, "PRAGMA journal_mode = WAL");
        detail::ExecuteSqlite(*session_, "PRAGMA synchronous = NORMAL");
        detail::ExecuteSqlite(*session_, "PRAGMA foreign_keys = ON");
    } else if (BackendName() == "postgresql") {
        // "CREATE TABLE IF NOT EXISTS" and the like would print notices.
        Execute("SET client_min_messages TO WARNING");
    }
}

Connection::~Connection() = default;

std::string Connection::BackendName() const { return session_->get_backend_name(); }

void Connection::Begin() {
    if (BackendName() == "sqlite3") {
        detail::ExecuteSqlite(*session_, "BEGIN IMMEDIATE");
        return;
    }
    try {
        session_->begin();
    } catch (const std::exception& error) {
        throw Error(error.what());
    }
}

void Connection::Commit() {
    if (BackendName() == "sqlite3") {
        detail::ExecuteSqlite(*session_, "COMMIT");
        return;
    }
    try {
        session_->commit();
    } catch (const std::exception& error) {
        throw Error(error.what());
    }
}

void Connection::Rollback() {
    if (BackendName() == "sqlite3") {
        detail::ExecuteSqlite(*session_, "ROLLBACK");
        return;
    }
    try {
        session_->rollback();
    } catch (const std::exception& error) {
        throw Error(error.what());
    }
}

void Connection::Execute(const std::string& sql) {
    if (BackendName() == "sqlite3") {
        detail::ExecuteSqlite(*session_, sql);
        return;
    }
    try {
        *session_ << sql;
    } catch (const std::exception& error) {
        throw Error(error.what());
    }
}

soci::session& Connection::Session() { return *session_; }

}  // namespace db
