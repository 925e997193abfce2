/*
 * Holds one open administration of the embedded server. Open checks the administration and the
 * user in the system database, opens the administration's own database, brings its schema up to
 * date and reads its free field definitions. The connection, and the query made on it, then serve
 * the other calls; Connection and Sql throw while nothing is open. Code table contents,
 * collections and free field definitions are cached per open administration and dropped by the
 * next Open.
 */
#include "server/administration/ServerAdministration.h"

#include <ctime>

#include "db/Database.h"
#include "server/Catalogue.h"
#include "server/storage/AdministrationCollection.h"
#include "server/storage/Schema.h"
#include "server/administration/SystemDatabase.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

// tm_year counts from 1900, so adding 1900 gives the calendar year in local time.
std::int32_t CurrentYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

}  // namespace

// The fiscal year is the current local year until SetFiscalYear changes it.
ServerAdministration::ServerAdministration() : catalogue_(&Catalogue::Instance()), fiscalYear_(CurrentYear()) {}

ServerAdministration::~ServerAdministration() = default;

std::string ServerAdministration::Version() { return std::string("Brugwerk Saldo-server ") + BRUGWERK_VERSION; }

void ServerAdministration::Open(const std::string& administration, const std::string& user,
                                const std::string& password) {
    const ServerConfig config = RequireConfig();
    // The query is released before the connection it was made on, and the caches of the previously
    // open administration are dropped first, so none of them survive into the new one, even when
    // this Open fails.
    query_.reset();
    connection_.reset();
    codes_.clear();
    freeFields_.clear();
    kindSql_.clear();
    collections_.clear();
    AdministrationEntry entry;
    // Only "saldobeheer init" makes databases: a database that is not there
    // is an error, not a new empty administration to import into.
    try {
        db::Connection system(config.SystemDatabase, db::Connection::OpenMode::Existing);
        std::optional<AdministrationEntry> found = FindAdministration(system, administration);
        if (!found) throw Error("Administratie \"" + administration + "\" bestaat niet.");
        // The administration is looked up before the user is checked, so an unknown administration
        // is reported even with wrong credentials.
        if (!VerifyUser(system, user, password)) throw LogOnError("Onbekende gebruiker of onjuist wachtwoord.");
        entry = *found;
    } catch (const db::Error& error) {
        throw Error("De systeemdatabase van de Saldo-server kan niet gelezen worden: " + std::string(error.what()));
    }
    try {
        auto connection = std::make_unique<db::Connection>(config.AdministrationDatabase(entry.DbName),
                                                           db::Connection::OpenMode::Existing);
        EnsureAdministrationSchema(*connection, *catalogue_);
        freeFields_ = ReadFreeFieldDefinitions(*connection);
        // connection_ is set only after the schema and free fields succeed; the query is made on
        // the connection object, which moving the unique_ptr does not relocate.
        query_ = std::make_unique<db::Query>(*connection);
        connection_ = std::move(connection);
    } catch (const db::Error& error) {
        query_.reset();
        throw Error("De database van administratie " + entry.Number + " kan niet geopend worden: " + error.what());
    }
    // name_ changes only after both databases have opened.
    name_ = entry.Number;
}

std::int32_t ServerAdministration::FiscalYear() { return fiscalYear_; }

void ServerAdministration::SetFiscalYear(std::int32_t year) {
    // Accepts 1900 through 9999 inclusive.
    if (year < 1900 || year > 9999) throw Error("Ongeldig boekjaar: " + std::to_string(year) + ".");
    fiscalYear_ = year;
}

BusinessObject& ServerAdministration::Object(std::string_view name) {
    throw Error("TAdministration kent geen object \"" + std::string(name) + "\".");
}

RecordCollection& ServerAdministration::Collection(std::string_view name) {
    // A collection made once comes from the cache; an unknown name throws before the open check,
    // so it is reported even while closed.
    auto found = collections_.find(name);
    if (found != collections_.end()) return *found->second;
    const AdministrationCollectionDecl* decl = catalogue_->FindAdministrationCollection(name);
    if (decl == nullptr) throw Error("TAdministration kent geen verzameling \"" + std::string(name) + "\".");
    if (!IsOpen()) throw Error("De administratie is niet geopend.");
    auto collection = std::make_unique<AdministrationCollection>(*this, *decl);
    return *collections_.emplace(std::string(name), std::move(collection)).first->second;
}

db::Connection& ServerAdministration::Connection() {
    if (!connection_) throw Error("De administratie is niet geopend.");
    return *connection_;
}

db::Query& ServerAdministration::Sql() {
    if (!query_) throw Error("De administratie is niet geopend.");
    return *query_;
}

std::optional<std::string> ServerAdministration::FindCode(const std::string& table, const std::string& code) {
    auto cached = codes_.find(table);
    if (cached == codes_.end()) {
        // Code tables are small: one read per table and run.
        std::map<std::string, std::string> codes;
        db::Query& query = Sql();
        query.SetSQL("SELECT CODE FROM " + table);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const std::string stored = query.Field("CODE");
            // Keyed by upper case, so "nl" finds a stored "NL" and the stored spelling is
            // returned; of two codes differing only in case, the first one read wins.
            codes.emplace(UpperCase(stored), stored);
        }
        query.Close();
        cached = codes_.emplace(table, std::move(codes)).first;
    }
    auto found = cached->second.find(UpperCase(code));
    if (found == cached->second.end()) return std::nullopt;
    return found->second;
}

std::vector<const FreeFieldDefinition*> ServerAdministration::FreeFieldsOf(const std::string& table) const {
    std::vector<const FreeFieldDefinition*> fields;
    for (const FreeFieldDefinition& field : freeFields_) {
        // Definitions with a Fault are left out here, though FindFreeField still finds them.
        if (field.Table == table && field.Fault.empty()) fields.push_back(&field);
    }
    return fields;
}

const FreeFieldDefinition* ServerAdministration::FindFreeField(const std::string& table,
                                                               const std::string& name) const {
    const std::string upper = UpperCase(name);
    for (const FreeFieldDefinition& field : freeFields_) {
        // The table must match exactly and the name in any case; the pointer stays valid until the
        // next Open replaces freeFields_.
        if (field.Table == table && UpperCase(field.Name) == upper) return &field;
    }
    return nullptr;
}

}  // namespace saldo::server
