// The program's settings file: one ini file per user in the application-data
// folder, named after the program ("brugwerk" -> "brugwerk.ini"). On first use
// it is copied from the template of the same name beside the program; an
// existing file is never overwritten. It holds the password of the Saldo
// server, so it is readable and writable by its owner only (mode 0600).
//
// Sections and keys (names match without regard to case):
//   [ALGEMEEN] Administratie, LaatsteAdministratieIndex, SaldoGebruikersnaam,
//              SaldoWachtwoord, StdImportbestandDir, StdImportdefinitieDir
//   [ADO]      ConnectionString (system database), ConnectionStringLezen,
//              ConnectionStringSchrijven (the administration's database)
//
// Connection strings may hold two placeholders, each filled in once (its
// first occurrence, matched case-sensitively) when the settings are read:
//   "%ADMINISTRATIE%"  the database name of the chosen administration;
//   "%APPDATA%"        the application-data folder, so that the template
//                      can point at the embedded databases kept there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ImportRecords.h"
#include "sources/settings/IniFile.h"

namespace brugwerk {

inline constexpr std::string_view AdministrationPlaceholder = "%ADMINISTRATIE%";
inline constexpr std::string_view DataFolderPlaceholder = "%APPDATA%";

// Where the settings live. The parts can be given one by one (tests, other
// installations); SettingsLocationForProgram derives them as the program
// does.
struct TSettingsLocation {
    std::filesystem::path File;        // the user's settings file
    std::filesystem::path Template;    // copied to File when File is missing; may not exist
    std::filesystem::path DataFolder;  // replaces "%APPDATA%"
};

// File: <dataFolder>/<program name with extension ".ini">; Template: the file
// of that name in the program's folder.
TSettingsLocation SettingsLocationForProgram(const std::filesystem::path& executable,
                                             const std::filesystem::path& dataFolder);

// The running program's location (ExecutablePath, ApplicationDataFolder).
// Throws std::runtime_error (Dutch) when the data folder cannot be created.
TSettingsLocation DefaultSettingsLocation();

// `text` with the first occurrence of "%ADMINISTRATIE%" and of "%APPDATA%"
// replaced, both found in the original text, so that a value holding a
// placeholder is not filled in again. Case-sensitive; a missing placeholder
// changes nothing.
std::string FillPlaceholders(std::string_view text, std::string_view administration,
                             const std::filesystem::path& dataFolder);

// Refuses a database name that could change the meaning of a connection
// string or leave the data folder when it is filled in: empty, "." or "..",
// or holding a blank, a control character, a quote, ';', '=', '/' or '\'.
// Throws std::invalid_argument with a Dutch message.
void CheckAdministrationName(std::string_view database);

// The operations on the settings record. Every write reaches the file before
// the call returns. Reading and writing errors raise std::runtime_error with
// a Dutch message; the record is then left partly updated, the file not.
class TSettingsFile {
public:
    explicit TSettingsFile(TSettingsLocation location);

    const TSettingsLocation& Location() const { return location_; }
    // For keys the operations below do not cover (the window's dialogs read
    // their stored values from section "Algemeen").
    TIniFile& Ini() { return ini_; }

    // Open settings: copies the template when the file is missing (a missing
    // template is no error: every key then reads as missing), then reads
    // AdministrationDatabase, UserName, Password, LastAdministrationIndex and
    // ConnectionString ("%APPDATA%" filled in).
    void Open(TInstellingen& settings);

    // Choose administration (main window): writes "Administratie" = database
    // and, unless listPosition is -1, "LaatsteAdministratieIndex"; then sets
    // AdministrationDatabase (read back), AdministrationCode = number and the
    // reading and writing connection strings for the database. Throws
    // std::invalid_argument (see CheckAdministrationName) before writing
    // anything when the database name is refused.
    void ChooseAdministration(TInstellingen& settings, const std::string& database, const std::string& number,
                              std::int32_t listPosition);

    // Choose administration for the command line: Open, then as above with
    // `administration` as both database name and number, then ImportFileDir
    // and DefinitionDir, but without writing anything: an administration that
    // turns out not to exist must not become the last one chosen. It opens no
    // connection: the caller opens WriteConnectionString, calls
    // RememberAdministration once that succeeded, and hands
    // AdministrationCode, UserName, Password and the connection to the mode
    // registry. Throws std::invalid_argument for a refused name.
    void ChooseAdministrationForCommandLine(TInstellingen& settings, const std::string& administration);

    // Writes "Administratie" = administration (the list position stays as it
    // is) and reads it back into AdministrationDatabase.
    void RememberAdministration(TInstellingen& settings, const std::string& administration);

    // Save dialog settings: writes the four keys to section "Algemeen" and
    // copies them into the record.
    void SaveDialogSettings(TInstellingen& settings, const std::string& userName, const std::string& password,
                            const std::string& importFileDir, const std::string& definitionDir);

    // Reads the four values the settings dialog shows (UserName, Password,
    // ImportFileDir, DefinitionDir) from the file again, e.g. to undo edits
    // of a cancelled dialog.
    void ReadDialogSettings(TInstellingen& settings) const;

private:
    void CompleteConnectionStrings(TInstellingen& settings, const std::string& database) const;

    TSettingsLocation location_;
    TIniFile ini_;
};

}  // namespace brugwerk
