// Setting up the embedded server: what "saldobeheer" does, as functions, so
// that tests make their administrations with the same code.
#pragma once

#include <string>
#include <vector>

#include "server/administration/Config.h"
#include "server/storage/FreeFieldDefinition.h"
#include "server/administration/SystemDatabase.h"

namespace saldo::server {

struct InitResult {
    ServerConfig Config;
    bool ConfigCreated = false;
    bool AdministrationCreated = false;  // false: it existed already
    std::string AdministrationDatabase;  // its connection string
};

// Makes what is missing: the configuration file (databases beside it), the
// system database, and the administration with its tables and the
// demonstration codes; then adds the user (or sets its password) when a
// name is given. An existing administration is left as it is. Throws
// saldo::Error with a Dutch text.
InitResult Initialise(const AdministrationEntry& administration, const std::string& user, const std::string& password,
                      const std::filesystem::path& configFile = ConfigFilePath());

// Adds a user or gives it a new password.
void SetUserPassword(const std::string& user, const std::string& password);

// Defines a free field in an administration (see AddFreeField).
void DefineFreeField(const std::string& administration, const FreeFieldDefinition& field);

// The records of a table as rows of texts, the column names first. `table`
// must be a plain name; in the system database when `administration` is
// empty.
std::vector<std::vector<std::string>> TableContents(const std::string& administration, const std::string& table);

}  // namespace saldo::server
