/*
 * Drives SQLite directly through the native handle taken from a SOCI session and returns each
 * field as SQLite's own text conversion. Handle checks the backend by name before reaching into
 * it. SqliteStatement prepares exactly one statement and owns it until it is destroyed. Run
 * resets, rebinds and steps once, recording the change count; Next keeps stepping, and a finished
 * or failed step resets at once. ExecuteSqlite instead hands a whole script to sqlite3_exec, and
 * every failure becomes an Error built by SqliteErrorText.
 */
#include "db/Database.h"
#include "db/Statement.h"

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

namespace db::detail {

namespace {

// The sanitizer's type check needs the backend's type information, which
// SOCI does not export.
__attribute__((no_sanitize("vptr"))) sqlite_api::sqlite3* Handle(soci::session& session) {
    // The backend's type information is not exported, so the name decides.
    if (session.get_backend() == nullptr || session.get_backend_name() != "sqlite3") {
        throw Error("De databaseverbinding is geen SQLite-verbinding.");
    }
    // The name check above is what makes this downcast valid; conn_ is the backend's connection
    // handle.
    auto* backend = static_cast<soci::sqlite3_session_backend*>(session.get_backend());
    if (backend->conn_ == nullptr) {
        throw Error("De databaseverbinding is geen SQLite-verbinding.");
    }
    return backend->conn_;
}

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite_api::sqlite3* handle, const ParsedSql& sql) : handle_(handle) {
        const char* rest = nullptr;
        // Passing the byte length lets SQLite stop at the end of the text, and rest receives the
        // point where parsing stopped.
        if (sqlite_api::sqlite3_prepare_v2(handle_, sql.Text.c_str(), static_cast<int>(sql.Text.size()),
                                           &statement_, &rest) != SQLITE_OK) {
            Fail();
        }
        // An empty or comment-only text prepares without error but yields no statement.
        if (statement_ == nullptr) throw Error("De SQL-opdracht is leeg.");
        // Anything other than blanks and semicolons after the first statement counts as a second
        // statement. It is refused after the first one is released.
        if (rest != nullptr && std::string(rest).find_first_not_of(" \t\r\n;") != std::string::npos) {
            sqlite_api::sqlite3_finalize(statement_);
            throw Error("Er kan maar één SQL-opdracht tegelijk uitgevoerd worden.");
        }
    }

    ~SqliteStatement() override { sqlite_api::sqlite3_finalize(statement_); }

    bool Run(const Values& values) override {
        // A previous run may still be partway through its result. Resetting and clearing the
        // bindings makes every position start from NULL or the new value.
        Reset();
        sqlite_api::sqlite3_clear_bindings(statement_);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SQLite parameter positions are 1-based.
            const int position = static_cast<int>(i) + 1;
            const std::optional<std::string>& value = *values[i];
            // The -1 destructor is SQLITE_TRANSIENT, so SQLite copies the bytes and the caller's
            // string only needs to live during the call.
            const int result =
                value ? sqlite_api::sqlite3_bind_text(statement_, position, value->data(),
                                                      static_cast<int>(value->size()), reinterpret_cast<sqlite_api::sqlite3_destructor_type>(-1))
                      : sqlite_api::sqlite3_bind_null(statement_, position);
            if (result != SQLITE_OK) Fail();
        }
        const bool row = Step();
        // Read right after the first step, by which point a data-changing statement has already
        // completed.
        changes_ = sqlite_api::sqlite3_changes(handle_);
        return row;
    }

    bool Next() override { return Step(); }

    std::vector<std::string> ColumnNames() override {
        std::vector<std::string> names;
        const int count = sqlite_api::sqlite3_column_count(statement_);
        for (int i = 0; i < count; ++i) names.emplace_back(sqlite_api::sqlite3_column_name(statement_, i));
        return names;
    }

    std::optional<std::string> Column(std::size_t column) override {
        const int index = static_cast<int>(column);
        // The type is checked first because sqlite3_column_text converts the value, and a NULL
        // must stay distinguishable from empty text.
        if (sqlite_api::sqlite3_column_type(statement_, index) == SQLITE_NULL) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite_api::sqlite3_column_text(statement_, index));
        // Taken after column_text so the length is that of the converted text; the explicit size
        // keeps embedded zero bytes.
        const int size = sqlite_api::sqlite3_column_bytes(statement_, index);
        return std::string(text != nullptr ? text : "", static_cast<std::size_t>(size));
    }

    bool IsNull(std::size_t column) override {
        // Checks the stored type directly instead of converting it as Column does.
        return sqlite_api::sqlite3_column_type(statement_, static_cast<int>(column)) == SQLITE_NULL;
    }

    long long RowsTouched() override { return changes_; }

    void Reset() override { sqlite_api::sqlite3_reset(statement_); }

private:
    bool Step() {
        const int result = sqlite_api::sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) {
            // Finished: release the read snapshot at once.
            Reset();
            return false;
        }
        // The message is captured before Reset, which could change the connection's error state.
        std::string message =
            SqliteErrorText(sqlite_api::sqlite3_extended_errcode(handle_), sqlite_api::sqlite3_errmsg(handle_));
        Reset();
        throw Error(message);
    }

    [[noreturn]] void Fail() {
        throw Error(
            SqliteErrorText(sqlite_api::sqlite3_extended_errcode(handle_), sqlite_api::sqlite3_errmsg(handle_)));
    }

    sqlite_api::sqlite3* handle_;
    sqlite_api::sqlite3_stmt* statement_ = nullptr;
    long long changes_ = 0;
};

}  // namespace

std::unique_ptr<Statement> PrepareSqlite(soci::session& session, const ParsedSql& sql) {
    return std::make_unique<SqliteStatement>(Handle(session), sql);
}

void ExecuteSqlite(soci::session& session, const std::string& sql) {
    sqlite_api::sqlite3* handle = Handle(session);
    char* message = nullptr;
    // sqlite3_exec runs the statements in the text one after another, stops at the first failure
    // and allocates message for its error text.
    if (sqlite_api::sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before sqlite3_free releases the buffer; when no message was set, the
        // connection's own message is used.
        std::string text = message != nullptr ? message : sqlite_api::sqlite3_errmsg(handle);
        sqlite_api::sqlite3_free(message);
        throw Error(SqliteErrorText(sqlite_api::sqlite3_extended_errcode(handle), text));
    }
}

}  // namespace db::detail
