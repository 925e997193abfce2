// Database access by connection string: a thin layer over SOCI. A connection
// string is a SOCI string passed unchanged ("sqlite3://db=...",
// "postgresql://dbname=... host=...", "odbc://..."). Statements keep their
// ":NAME" parameters. Every database failure throws db::Error carrying the
// database's own text.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soci {
class session;
}

namespace db {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One open connection. SQLite connections run in WAL mode (synchronous
// NORMAL: a crash never corrupts the database, and a committed transaction
// can only be lost together with the machine) with a busy timeout of a few
// seconds. Not copyable; closes on destruction.
// The database file an "sqlite3://" connection string names, read exactly as
// the SQLite backend reads it: "db=..." or "dbname=...", in double quotes when
// it holds blanks (single quotes are no quotes there), or the whole rest when
// it names neither; nothing for other backends. A path that a connection
// string cannot hold shows here as a different path.
std::optional<std::string> SqliteDatabaseFile(const std::string& connectionString);

class Connection {
public:
    // Whether opening may create a database that does not exist yet. SQLite
    // creates a missing file on opening; a program that only uses an
    // existing administration asks for Existing, so that a mistyped name
    // fails instead of leaving an empty database behind.
    enum class OpenMode { CreateIfMissing, Existing };

    // Opens the connection; throws db::Error when it cannot be opened (with
    // OpenMode::Existing also when an SQLite database file does not exist).
    explicit Connection(const std::string& connectionString, OpenMode mode = OpenMode::CreateIfMissing);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& ConnectionString() const { return connectionString_; }
    // "sqlite3", "postgresql" or "odbc".
    std::string BackendName() const;

    // Transactions; nested calls are not supported. On SQLite a transaction
    // takes the write lock at once (BEGIN IMMEDIATE), so that two connections
    // never deadlock while upgrading a read to a write.
    void Begin();
    void Commit();
    void Rollback();

    // Runs a statement without parameters and without a result set.
    void Execute(const std::string& sql);

    soci::session& Session();

private:
    std::string connectionString_;
    std::unique_ptr<soci::session> session_;
};

// A query object with the operations the program uses: set the SQL text, set
// parameters by their ":NAME" as text, open a result set and walk it, or
// execute a statement without one. Prepared statements are reused while the
// SQL text stays the same. The connection must outlive the query.
class Query {
public:
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Setting a new SQL text closes an open result set and clears parameters.
    void SetSQL(const std::string& sql);
    const std::string& SQL() const;

    // Sets parameter NAME (without the colon); std::nullopt binds NULL.
    void SetParameter(const std::string& name, std::optional<std::string> value);

    // Runs the SQL and positions on the first record (Eof when none).
    void Open();
    bool Active() const;
    bool Eof() const;
    void Next();
    // The field of the current record as text; NULL reads as empty text.
    // Throws for an unknown field name (compared without regard to case).
    std::string Field(std::string_view name) const;
    bool FieldIsNull(std::string_view name) const;
    // The names of the result set's fields, in order, as the database gives
    // them. Available once the result set is open, also when it is empty.
    std::vector<std::string> FieldNames() const;

    // Runs the SQL without a result set; returns the number of rows touched.
    long long Execute();

    // Closes an open result set; harmless when none is open.
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace db
