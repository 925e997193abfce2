// The embedded server's own configuration: where its system database is and
// how an administration's database name (DBNAME) becomes a connection string.
//
// The file is $SALDO_CONFIG when that is set, else "saldo.conf" in the
// application-data folder ($BRUGWERK_HOME, else $XDG_DATA_HOME/brugwerk, else
// ~/.local/share/brugwerk). It holds "key = value" lines; "#" or ";" starts
// a comment line:
//
//     systeem = sqlite3://db="%MAP%/saldo-systeem.db"
//     administratie = sqlite3://db="%MAP%/%DBNAME%.db"
//
// %MAP% stands for the folder of the configuration file, %DBNAME% for the
// administration's database name. The server is installed when this file
// exists and names a system database. A value filled in must leave the
// SQLite database path what it was meant to be (see ReadConfig).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace saldo::server {

struct ServerConfig {
    std::filesystem::path File;
    std::string SystemDatabase;       // connection string, %MAP% filled in
    std::string AdministrationPattern;  // connection string with %DBNAME%, %MAP% filled in

    // The connection string of the administration database DBNAME. Throws
    // saldo::Error when DBNAME would make it name another SQLite file.
    std::string AdministrationDatabase(const std::string& dbName) const;
};

// Where the configuration file is looked for.
std::filesystem::path ConfigFilePath();

// The configuration, or nullopt when the file does not exist. Throws
// saldo::Error (Dutch) when it exists but cannot be read or is malformed, or
// when the folder put in for %MAP% would make a connection string name
// another SQLite file than meant (an unquoted path with a blank).
std::optional<ServerConfig> ReadConfig(const std::filesystem::path& file = ConfigFilePath());

// The configuration in `text`, as ReadConfig reads the file `file` in
// `folder` (the folder %MAP% stands for). Throws like ReadConfig.
ServerConfig ParseConfig(std::string_view text, const std::filesystem::path& file,
                         const std::filesystem::path& folder);

// The configuration; throws saldo::Error when the server is not installed.
ServerConfig RequireConfig();

// Writes a configuration with the default patterns (databases beside the
// file) unless the file exists; returns the configuration in force.
ServerConfig EnsureConfig(const std::filesystem::path& file = ConfigFilePath());

}  // namespace saldo::server
