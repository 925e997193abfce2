#include "db/Database.h"
#include "db/Statement.h"

#include <filesystem>
#include <mutex>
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

}  // namespace

std::optional<std::string> SqliteDatabaseFile(const std::string& connectionString) {
    static constexpr std::string_view prefix = "sqlite3://";
    if (connectionString.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = connectionString.substr(prefix.size());
    if (rest.find('=') == std::string::npos) return rest;

    std::size_t pos = 0;
    while (pos < rest.size()) {
        while (pos < rest.size() && rest[pos] == ' ') ++pos;
        const std::size_t equals = rest.find('=', pos);
        if (equals == std::string::npos) break;
        const std::string key = rest.substr(pos, equals - pos);
        pos = equals + 1;
        std::string value;
        if (pos < rest.size() && (rest[pos] == '"' || rest[pos] == '\'')) {
            const char quote = rest[pos];
            const std::size_t close = rest.find(quote, pos + 1);
            value = rest.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
            pos = close == std::string::npos ? rest.size() : close + 1;
        } else {
            const std::size_t blank = rest.find(' ', pos);
            value = rest.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
            pos = blank == std::string::npos ? rest.size() : blank;
        }
        if (key == "db" || key == "dbname") return value;
    }
    return std::nullopt;
}

Connection::Connection(const std::string& connectionString, OpenMode mode) : connectionString_(connectionString) {
    RegisterBackends();
    if (mode == OpenMode::Existing) {
        if (std::optional<std::string> file = SqliteDatabaseFile(connectionString);
            file && file->rfind(":memory:", 0) != 0 && !std::filesystem::exists(*file)) {
            throw Error("De database " + *file + " bestaat niet.");
        }
    }
    try {
        session_ = std::make_unique<soci::session>(connectionString);
    } catch (const std::exception& error) {
        throw Error(error.what());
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
