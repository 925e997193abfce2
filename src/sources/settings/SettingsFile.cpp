/*
 * Maps the settings record onto the ini file: each operation reads or writes single keys through
 * one TIniFile, and every write replaces the whole file with owner-only permissions. Open fills
 * the record after first copying a template when the file is missing. The Choose and Remember
 * operations store the administration and derive connection strings by filling in placeholders.
 * Placeholders are replaced at positions found in the original text, so values that contain
 * placeholder names are not expanded a second time.
 */
#include "sources/settings/SettingsFile.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/Folders.h"
#include "base/AtomicFile.h"

namespace brugwerk {

namespace {

constexpr mode_t OwnerOnly = 0600;

// Section names as the readers and the settings dialog spell them; the file
// may spell them in any case.
constexpr std::string_view General = "ALGEMEEN";
// Writes under this spelling land in an existing "[ALGEMEEN]" section, since names match without
// regard to case; only a file lacking the section gets a new "[Algemeen]" header.
constexpr std::string_view GeneralDialog = "Algemeen";
constexpr std::string_view Database = "ADO";

struct Placeholder {
    std::string_view name;
    std::string value;
};

// Replaces the first occurrence of each placeholder, all found in the
// original text, so that a value holding a placeholder is not filled in again.
std::string ReplaceFirstOccurrences(std::string_view text, const std::vector<Placeholder>& placeholders) {
    struct Replacement {
        std::size_t position;
        const Placeholder* placeholder;
    };
    // Only the first occurrence of each name is recorded; sorting by position lets one
    // left-to-right pass copy the text between them.
    std::vector<Replacement> found;
    for (const Placeholder& placeholder : placeholders) {
        std::size_t position = text.find(placeholder.name);
        if (position != std::string_view::npos) found.push_back({position, &placeholder});
    }
    std::sort(found.begin(), found.end(),
              [](const Replacement& a, const Replacement& b) { return a.position < b.position; });

    std::string result;
    std::size_t done = 0;
    for (const Replacement& replacement : found) {
        // Two placeholders can share a '%' ("%APPDATA%ADMINISTRATIE%"); the
        // first one wins.
        if (replacement.position < done) continue;
        // The result is built only from slices of the original text and from the values, so a
        // value is never searched for placeholders.
        result.append(text.substr(done, replacement.position - done));
        result += replacement.placeholder->value;
        // Example: in "%APPDATA%ADMINISTRATIE%" the names are found at 0 and 8; after the first,
        // done is 9, so the second is skipped and the result is the folder followed by
        // "ADMINISTRATIE%".
        done = replacement.position + replacement.placeholder->name.size();
    }
    result.append(text.substr(done));
    return result;
}

}  // namespace

TSettingsLocation SettingsLocationForProgram(const std::filesystem::path& executable,
                                             const std::filesystem::path& dataFolder) {
    std::filesystem::path name = executable.filename();
    // A path without a file name, such as one ending in '/', falls back to "brugwerk";
    // replace_extension turns "tool.exe" into "tool.ini".
    if (name.empty()) name = "brugwerk";
    name.replace_extension(".ini");
    TSettingsLocation location;
    location.File = dataFolder / name;
    // A bare file name has no folder beside it, so Template stays empty and Open copies nothing.
    location.Template = executable.has_parent_path() ? executable.parent_path() / name : std::filesystem::path();
    location.DataFolder = dataFolder;
    return location;
}

TSettingsLocation DefaultSettingsLocation() {
    return SettingsLocationForProgram(base::ExecutablePath(), base::ApplicationDataFolder());
}

std::string FillPlaceholders(std::string_view text, std::string_view administration,
                             const std::filesystem::path& dataFolder) {
    return ReplaceFirstOccurrences(text, {{AdministrationPlaceholder, std::string(administration)},
                                          {DataFolderPlaceholder, dataFolder.string()}});
}

void CheckAdministrationName(std::string_view database) {
    if (database.empty()) throw std::invalid_argument("Er is geen administratie opgegeven.");
    bool refused = database == "." || database == "..";
    for (char c : database) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 names are allowed; control characters, DEL and the
        // listed characters are refused.
        if (byte < 0x20 || byte == 0x7F || std::string_view(" \"';=/\\").find(c) != std::string_view::npos) {
            refused = true;
        }
    }
    if (refused) {
        throw std::invalid_argument("Ongeldige administratie: \"" + std::string(database) +
                                    "\". De naam mag geen spaties, aanhalingstekens of de tekens ; = / \\ bevatten.");
    }
}

// ini_ is built from location_.File, which works only because location_ is declared before ini_
// and is therefore initialized first.
TSettingsFile::TSettingsFile(TSettingsLocation location)
    : location_(std::move(location)), ini_(location_.File, OwnerOnly) {}

void TSettingsFile::Open(TInstellingen& settings) {
    std::error_code ignored;
    // The error_code form of exists does not throw; a failed check reports false and counts as a
    // missing file.
    if (!location_.Template.empty() && !std::filesystem::exists(location_.File, ignored)) {
        // When the template gives no text, nothing is copied, and a missing file then makes every
        // key below read as missing (0 for the index).
        if (std::optional<std::string> content = base::ReadWholeFile(location_.Template)) {
            base::CreateFileOnce(location_.File, *content, OwnerOnly);
        }
    }
    settings.AdministrationDatabase = ini_.ReadString(General, "Administratie");
    settings.UserName = ini_.ReadString(General, "SaldoGebruikersnaam");
    settings.Password = ini_.ReadString(General, "SaldoWachtwoord");
    settings.LastAdministrationIndex = ini_.ReadInteger(General, "LaatsteAdministratieIndex");
    // The system database belongs to no administration: only the folder is
    // filled in.
    settings.ConnectionString = ReplaceFirstOccurrences(ini_.ReadString(Database, "ConnectionString"),
                                                        {{DataFolderPlaceholder, location_.DataFolder.string()}});
}

void TSettingsFile::ChooseAdministration(TInstellingen& settings, const std::string& database,
                                         const std::string& number, std::int32_t listPosition) {
    // Checked first so that a refused name throws before either key is written.
    CheckAdministrationName(database);
    ini_.WriteString(General, "Administratie", database);
    if (listPosition != -1) ini_.WriteInteger(General, "LaatsteAdministratieIndex", listPosition);
    // The value read back equals `database`, because the check rules out blanks and quotes, so
    // SetValue stored it unquoted.
    settings.AdministrationDatabase = ini_.ReadString(General, "Administratie");
    settings.AdministrationCode = number;
    CompleteConnectionStrings(settings, database);
}

void TSettingsFile::ChooseAdministrationForCommandLine(TInstellingen& settings, const std::string& administration) {
    CheckAdministrationName(administration);
    // Open may still create the file from the template; afterwards AdministrationDatabase holds
    // the stored administration, not the argument.
    Open(settings);
    settings.AdministrationCode = administration;
    CompleteConnectionStrings(settings, administration);
    settings.ImportFileDir = ini_.ReadString(General, "StdImportbestandDir");
    settings.DefinitionDir = ini_.ReadString(General, "StdImportdefinitieDir");
}

void TSettingsFile::RememberAdministration(TInstellingen& settings, const std::string& administration) {
    CheckAdministrationName(administration);
    ini_.WriteString(General, "Administratie", administration);
    settings.AdministrationDatabase = ini_.ReadString(General, "Administratie");
}

void TSettingsFile::SaveDialogSettings(TInstellingen& settings, const std::string& userName,
                                       const std::string& password, const std::string& importFileDir,
                                       const std::string& definitionDir) {
    // Each key is a separate read and file replacement. The record changes only after all four
    // writes succeed, and a value holding a line break makes SetValue throw std::invalid_argument.
    ini_.WriteString(GeneralDialog, "SaldoGebruikersnaam", userName);
    ini_.WriteString(GeneralDialog, "SaldoWachtwoord", password);
    ini_.WriteString(GeneralDialog, "StdImportbestandDir", importFileDir);
    ini_.WriteString(GeneralDialog, "StdImportdefinitieDir", definitionDir);
    settings.UserName = userName;
    settings.Password = password;
    settings.ImportFileDir = importFileDir;
    settings.DefinitionDir = definitionDir;
}

void TSettingsFile::ReadDialogSettings(TInstellingen& settings) const {
    settings.UserName = ini_.ReadString(GeneralDialog, "SaldoGebruikersnaam");
    settings.Password = ini_.ReadString(GeneralDialog, "SaldoWachtwoord");
    settings.ImportFileDir = ini_.ReadString(GeneralDialog, "StdImportbestandDir");
    settings.DefinitionDir = ini_.ReadString(GeneralDialog, "StdImportdefinitieDir");
}

void TSettingsFile::CompleteConnectionStrings(TInstellingen& settings, const std::string& database) const {
    // Example: "Database=%APPDATA%/%ADMINISTRATIE%.db" with database "adm1" and data folder
    // "/data" becomes "Database=/data/adm1.db".
    settings.ReadConnectionString =
        FillPlaceholders(ini_.ReadString(Database, "ConnectionStringLezen"), database, location_.DataFolder);
    settings.WriteConnectionString =
        FillPlaceholders(ini_.ReadString(Database, "ConnectionStringSchrijven"), database, location_.DataFolder);
}

}  // namespace brugwerk
