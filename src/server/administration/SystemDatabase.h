// The system database: the administrations (ADMINISTRATIES) and the users
// who may open them (GEBRUIKERS, with argon2id password hashes).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace saldo::server {

struct AdministrationEntry {
    std::string Number;       // ADMINNR, what Open is given
    std::string SearchName;   // ZOEKNAAM
    std::string Description;  // OMSCHRIJVING
    std::string DbName;       // DBNAME, the database's name in the configuration
};

// Creates the tables that are missing.
void EnsureSystemSchema(db::Connection& connection);

// The administration whose number, or else whose database name, is `code`.
std::optional<AdministrationEntry> FindAdministration(db::Connection& connection, const std::string& code);

// Adds an administration (number and database name must be plain names and
// unused); throws saldo::Error otherwise.
void AddAdministration(db::Connection& connection, const AdministrationEntry& entry);

// Adds the user, or gives an existing user the new password. Only the hash
// is stored.
void SetUser(db::Connection& connection, const std::string& name, const std::string& password);

// Whether the user exists and the password is right.
bool VerifyUser(db::Connection& connection, const std::string& name, const std::string& password);

}  // namespace saldo::server
