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

struct Prepared {
    detail::ParsedSql Sql;
    std::unique_ptr<detail::Statement> Statement;
    std::vector<std::string> Columns;  // upper case, filled on first open
};

}  // namespace

struct Query::Impl {
    explicit Impl(Connection& connection) : connection(connection), sqlite(connection.BackendName() == "sqlite3") {}

    Connection& connection;
    bool sqlite;
    std::string sql;
    std::map<std::string, std::optional<std::string>> parameters;
    // Prepared statements by SQL text, and by whether they give a result set
    // (only SOCI distinguishes; SQLite statements serve both).
    std::map<std::pair<std::string, bool>, std::unique_ptr<Prepared>> cache;
    Prepared* open = nullptr;  // the statement whose result set is open
    bool eof = true;

    Prepared& Prepare(bool withResult) {
        auto key = std::make_pair(sql, sqlite ? true : withResult);
        auto found = cache.find(key);
        if (found != cache.end()) return *found->second;
        auto prepared = std::make_unique<Prepared>();
        prepared->Sql = detail::ParseParameters(sql);
        prepared->Statement = sqlite ? detail::PrepareSqlite(connection.Session(), prepared->Sql)
                                     : detail::PrepareSoci(connection.Session(), prepared->Sql, withResult);
        return *cache.emplace(key, std::move(prepared)).first->second;
    }

    std::vector<std::optional<std::string>> Values(const Prepared& prepared) const {
        std::vector<std::optional<std::string>> values;
        values.reserve(prepared.Sql.Parameters.size());
        for (const std::string& name : prepared.Sql.Parameters) {
            auto found = parameters.find(name);
            if (found == parameters.end()) throw Error("De parameter " + name + " heeft geen waarde gekregen.");
            values.push_back(found->second);
        }
        return values;
    }

    std::size_t ColumnIndex(std::string_view name) const {
        if (open == nullptr || eof) throw Error("Er is geen huidig record om veld " + std::string(name) + " uit te lezen.");
        const std::string upper = Upper(name);
        auto found = std::find(open->Columns.begin(), open->Columns.end(), upper);
        if (found == open->Columns.end()) throw Error("Veld " + std::string(name) + " komt niet voor in het resultaat.");
        return static_cast<std::size_t>(found - open->Columns.begin());
    }

    void Close() {
        if (open != nullptr) open->Statement->Reset();
        open = nullptr;
        eof = true;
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
    impl_->parameters.clear();
}

const std::string& Query::SQL() const { return impl_->sql; }

void Query::SetParameter(const std::string& name, std::optional<std::string> value) {
    impl_->parameters[Upper(name)] = std::move(value);
}

void Query::Open() {
    impl_->Close();
    Prepared& prepared = impl_->Prepare(true);
    const bool row = prepared.Statement->Run(impl_->Values(prepared));
    if (prepared.Columns.empty()) {
        for (const std::string& name : prepared.Statement->ColumnNames()) prepared.Columns.push_back(Upper(name));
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
    return impl_->open->Statement->Column(impl_->ColumnIndex(name)).value_or(std::string());
}

bool Query::FieldIsNull(std::string_view name) const {
    return !impl_->open->Statement->Column(impl_->ColumnIndex(name)).has_value();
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
