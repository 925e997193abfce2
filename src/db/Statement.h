// The prepared statements behind db::Query. SQLite statements are driven
// through SQLite's own interface (on the handle of the SOCI session), because
// SOCI types SQLite result columns by their declared type and would read a
// REAL stored in a NUMERIC column as an integer; every other backend goes
// through SOCI, which reads every field as text. Internal to the db layer.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace db::detail {

// SQL whose ":NAME" parameters have been rewritten to positional ones.
struct ParsedSql {
    // The text handed to the backend: ":p1", ":p2", ... in order of occurrence.
    std::string Text;
    // Upper-case parameter name per position; a name may occur more than once.
    std::vector<std::string> Parameters;
};

// Finds the ":NAME" parameters outside quoted text and comments; "::" (a
// PostgreSQL cast) is left alone.
ParsedSql ParseParameters(const std::string& sql);

// The values of one run, one per position (nullopt is NULL). They point into
// the query's parameters and are only read during Run.
using Values = std::vector<const std::optional<std::string>*>;

class Statement {
public:
    virtual ~Statement() = default;
    // Runs the statement with the given values. With a result set, positions
    // on the first record; returns false when there is none.
    virtual bool Run(const Values& values) = 0;
    // Moves to the next record; false at the end.
    virtual bool Next() = 0;
    virtual std::vector<std::string> ColumnNames() = 0;
    // The field at `column` of the current record as text; nullopt for NULL.
    virtual std::optional<std::string> Column(std::size_t column) = 0;
    // Whether the field at `column` of the current record is NULL.
    virtual bool IsNull(std::size_t column) { return !Column(column).has_value(); }
    virtual long long RowsTouched() = 0;
    // Ends the current run so that the statement holds no locks.
    virtual void Reset() = 0;
};

// Statements on SQLite through the session's own handle.
std::unique_ptr<Statement> PrepareSqlite(soci::session& session, const ParsedSql& sql);
// Statements on any other backend through SOCI.
std::unique_ptr<Statement> PrepareSoci(soci::session& session, const ParsedSql& sql, bool withResult);

// SQLite statements run directly on the handle (transactions, pragmas).
void ExecuteSqlite(soci::session& session, const std::string& sql);

// The text of a failure with SQLite (extended) result code `code`: a Dutch
// sentence saying what it means, followed by SQLite's own (English) text
// between parentheses, e.g. "De database is alleen-lezen (attempt to write a
// readonly database).". The text a trigger raises is kept as it is.
std::string SqliteErrorText(int code, const std::string& libraryText);

}  // namespace db::detail
