#include "db/Database.h"
#include "db/Statement.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace db {

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// `name` equals `upper` (already upper case) without regard to case.
bool SameName(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(upper[i])) return false;
    }
    return true;
}

struct Prepared {
    detail::ParsedSql Sql;
    std::unique_ptr<detail::Statement> Statement;
    std::vector<std::string> Columns;  // upper case, filled on first open
    bool UniqueColumns = true;         // no name occurs twice in Columns
};

// A parameter's value, valid while its generation is the query's current
// one. Setting a new SQL text starts a new generation instead of dropping the
// values, so that a statement run once per record reuses their storage.
struct Parameter {
    std::optional<std::string> Value;
    unsigned long long Generation = 0;
};

}  // namespace

struct Query::Impl {
    explicit Impl(Connection& connection) : connection(connection), sqlite(connection.BackendName() == "sqlite3") {}

    Connection& connection;
    bool sqlite;
    std::string sql;
    std::map<std::string, Parameter, std::less<>> parameters;
    unsigned long long generation = 1;
    // Prepared statements by SQL text, apart for those that give a result
    // set (only SOCI distinguishes; SQLite statements serve both).
    std::map<std::string, std::unique_ptr<Prepared>, std::less<>> cache[2];
    Prepared* open = nullptr;  // the statement whose result set is open
    bool eof = true;
    mutable std::size_t lastColumn = 0;  // the field ColumnIndex found last
    detail::Values values;  // the values of the latest run

    Prepared& Prepare(bool withResult) {
        auto& statements = cache[sqlite || withResult ? 1 : 0];
        auto found = statements.find(sql);
        if (found != statements.end()) return *found->second;
        auto prepared = std::make_unique<Prepared>();
        prepared->Sql = detail::ParseParameters(sql);
        prepared->Statement = sqlite ? detail::PrepareSqlite(connection.Session(), prepared->Sql)
                                     : detail::PrepareSoci(connection.Session(), prepared->Sql, withResult);
        return *statements.emplace(sql, std::move(prepared)).first->second;
    }

    const detail::Values& Values(const Prepared& prepared) {
        values.clear();
        for (const std::string& name : prepared.Sql.Parameters) {
            auto found = parameters.find(name);
            if (found == parameters.end() || found->second.Generation != generation) {
                throw Error("De parameter " + name + " heeft geen waarde gekregen.");
            }
            values.push_back(&found->second.Value);
        }
        return values;
    }

    std::size_t ColumnIndex(std::string_view name) const {
        if (open == nullptr || eof) throw Error("Er is geen huidig record om veld " + std::string(name) + " uit te lezen.");
        // Fields are mostly read in the order of the result set, each perhaps
        // twice (null or not, then the value): try the previous one and the
        // one after it first. A name that occurs twice means the first.
        const std::vector<std::string>& columns = open->Columns;
        if (open->UniqueColumns) {
            for (std::size_t i = lastColumn; i < columns.size() && i <= lastColumn + 1; ++i) {
                if (SameName(name, columns[i])) {
                    lastColumn = i;
                    return i;
                }
            }
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (SameName(name, columns[i])) {
                lastColumn = i;
                return i;
            }
        }
        throw Error("Veld " + std::string(name) + " komt niet voor in het resultaat.");
    }

    void Close() {
        if (open != nullptr) open->Statement->Reset();
        open = nullptr;
        eof = true;
        lastColumn = 0;
    }
};

Query::Query(Connection& connection) : impl_(std::make_unique<Impl>(connection)) {}

Query::~Query() {
    try {
        impl_->Close();
    } catch (const std::exception&) {
        // A reset that fails leaves nothing to release.
    }
}

void Query::SetSQL(const std::string& sql) {
    impl_->Close();
    impl_->sql = sql;
    ++impl_->generation;
}

const std::string& Query::SQL() const { return impl_->sql; }

void Query::SetParameter(const std::string& name, std::optional<std::string> value) {
    Parameter& parameter = impl_->parameters[Upper(name)];
    parameter.Value = std::move(value);
    parameter.Generation = impl_->generation;
}

void Query::Open() {
    impl_->Close();
    Prepared& prepared = impl_->Prepare(true);
    const bool row = prepared.Statement->Run(impl_->Values(prepared));
    if (prepared.Columns.empty()) {
        for (const std::string& name : prepared.Statement->ColumnNames()) prepared.Columns.push_back(Upper(name));
        std::vector<std::string> sorted = prepared.Columns;
        std::sort(sorted.begin(), sorted.end());
        prepared.UniqueColumns = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    }
    impl_->open = &prepared;
    impl_->eof = !row;
}

bool Query::Active() const { return impl_->open != nullptr; }

bool Query::Eof() const { return impl_->eof; }

void Query::Next() {
    if (impl_->open == nullptr || impl_->eof) return;
    impl_->eof = !impl_->open->Statement->Next();
}

std::string Query::Field(std::string_view name) const {
    const std::size_t column = impl_->ColumnIndex(name);
    return impl_->open->Statement->Column(column).value_or(std::string());
}

bool Query::FieldIsNull(std::string_view name) const {
    const std::size_t column = impl_->ColumnIndex(name);
    return impl_->open->Statement->IsNull(column);
}

std::vector<std::string> Query::FieldNames() const {
    if (impl_->open == nullptr) throw Error("Er is geen resultaat geopend.");
    return impl_->open->Statement->ColumnNames();
}

long long Query::Execute() {
    impl_->Close();
    Prepared& prepared = impl_->Prepare(false);
    prepared.Statement->Run(impl_->Values(prepared));
    long long touched = prepared.Statement->RowsTouched();
    prepared.Statement->Reset();
    return touched;
}

void Query::Close() { impl_->Close(); }

}  // namespace db
