/*
 * Setup steps behind the public functions: each reads the server configuration, opens the system
 * database, resolves the administration there and then works on the administration's own database.
 * Every step runs inside Database, so a db::Error leaves as a saldo Error whose text starts with
 * the Dutch description of that step. Connections are locals of the lambdas and close when a step
 * ends; only Initialise opens them without OpenMode::Existing.
 */
#include "server/administration/Setup.h"

#include "db/Database.h"
#include "saldo/Saldo.h"
#include "server/storage/Schema.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

// Runs `work` and turns a database failure into a Dutch server error.
template <typename Work>
auto Database(const std::string& what, Work work) {
    try {
        return work();
    } catch (const db::Error& error) {
        // The library's message follows the step's description, e.g. "De systeemdatabase kan niet
        // ingericht worden: " and then the database error text.
        throw Error(what + ": " + error.what());
    }
}

AdministrationEntry RequireAdministration(db::Connection& system, const std::string& code) {
    std::optional<AdministrationEntry> entry = FindAdministration(system, code);
    if (!entry) throw Error("Administratie \"" + code + "\" bestaat niet.");
    return *entry;
}

}  // namespace

InitResult Initialise(const AdministrationEntry& administration, const std::string& user, const std::string& password,
                      const std::filesystem::path& configFile) {
    InitResult result;
    // Checked before EnsureConfig runs, so ConfigCreated reports whether a readable configuration
    // was there beforehand.
    result.ConfigCreated = !ReadConfig(configFile).has_value();
    result.Config = EnsureConfig(configFile);
    const ServerConfig& config = result.Config;
    Database("De systeemdatabase kan niet ingericht worden", [&] {
        db::Connection system(config.SystemDatabase);
        EnsureSystemSchema(system);
        // An administration found under either the given number or the given database name counts
        // as existing and is kept unchanged; its stored DbName, not the given one, then names the
        // database.
        std::optional<AdministrationEntry> existing = FindAdministration(system, administration.Number);
        if (!existing) existing = FindAdministration(system, administration.DbName);
        if (!existing) {
            AddAdministration(system, administration);
            result.AdministrationCreated = true;
            existing = administration;
        }
        result.AdministrationDatabase = config.AdministrationDatabase(existing->DbName);
        // With an empty user name no user is added or changed.
        if (!user.empty()) SetUser(system, user, password);
        return 0;
    });
    Database("De administratiedatabase kan niet ingericht worden", [&] {
        db::Connection connection(result.AdministrationDatabase);
        EnsureAdministrationSchema(connection);
        // Demonstration codes go only into a newly added administration, so running Initialise
        // again leaves an existing one's codes alone.
        if (result.AdministrationCreated) FillDemonstrationCodes(connection);
        return 0;
    });
    return result;
}

void SetUserPassword(const std::string& user, const std::string& password) {
    const ServerConfig config = RequireConfig();
    Database("De systeemdatabase kan niet bijgewerkt worden", [&] {
        db::Connection system(config.SystemDatabase, db::Connection::OpenMode::Existing);
        EnsureSystemSchema(system);
        SetUser(system, user, password);
        return 0;
    });
}

void DefineFreeField(const std::string& administration, const FreeFieldDefinition& field) {
    const ServerConfig config = RequireConfig();
    Database("Het vrije veld kan niet aangemaakt worden", [&] {
        db::Connection system(config.SystemDatabase, db::Connection::OpenMode::Existing);
        const AdministrationEntry entry = RequireAdministration(system, administration);
        db::Connection connection(config.AdministrationDatabase(entry.DbName), db::Connection::OpenMode::Existing);
        EnsureAdministrationSchema(connection);
        AddFreeField(connection, field);
        return 0;
    });
}

std::vector<std::vector<std::string>> TableContents(const std::string& administration, const std::string& table) {
    // The table name is pasted into the SQL text rather than bound as a parameter, so it must
    // first pass IsPlainName with the limit 64.
    if (!IsPlainName(table, 64)) throw Error("Ongeldige tabelnaam \"" + table + "\".");
    const ServerConfig config = RequireConfig();
    return Database("Tabel " + table + " kan niet gelezen worden", [&] {
        // The system database is opened in both cases: it is queried itself when administration is
        // empty and is otherwise needed to resolve the DbName.
        db::Connection system(config.SystemDatabase, db::Connection::OpenMode::Existing);
        std::unique_ptr<db::Connection> connection;
        if (!administration.empty()) {
            const AdministrationEntry entry = RequireAdministration(system, administration);
            connection = std::make_unique<db::Connection>(config.AdministrationDatabase(entry.DbName),
                                                          db::Connection::OpenMode::Existing);
        }
        db::Query query(connection ? *connection : system);
        query.SetSQL("SELECT * FROM " + table);
        query.Open();
        // The first row holds the field names; each record row reads its fields by those names, so
        // the values line up with the header.
        std::vector<std::vector<std::string>> rows{query.FieldNames()};
        for (; !query.Eof(); query.Next()) {
            std::vector<std::string> row;
            for (const std::string& column : rows.front()) row.push_back(query.Field(column));
            rows.push_back(std::move(row));
        }
        query.Close();
        return rows;
    });
}

}  // namespace saldo::server
