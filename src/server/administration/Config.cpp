/*
 * Reads the embedded server's configuration file into a ServerConfig. ReadConfig checks that the
 * file exists and is within a size limit, then ParseConfig fills %MAP% with the file's folder in
 * each value as it reads the lines; %DBNAME% stays in AdministrationPattern until
 * AdministrationDatabase fills it in for one administration. Each filling-in goes through FillIn,
 * which refuses a value that would make an SQLite connection string name a different database
 * file.
 */
#include "server/administration/Config.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "base/Folders.h"
#include "db/Database.h"
#include "saldo/Saldo.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

// Quoted, so that a folder with blanks stays one path.
const char* const DefaultSystem = "sqlite3://db=\"%MAP%/saldo-systeem.db\"";
const char* const DefaultAdministration = "sqlite3://db=\"%MAP%/%DBNAME%.db\"";

// An unset variable and an empty one both give an empty string, so an empty SALDO_CONFIG falls
// back to the default file.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Strips blanks, tabs and carriage returns at both ends, so CRLF files parse too: "  ab \r" keeps
// indexes 2 to 3, giving "ab".
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string ReplaceAll(std::string text, const std::string& placeholder, const std::string& value) {
    // Searching on from after the inserted value keeps a value that itself contains the
    // placeholder from being replaced again: filling %MAP% with "/x/%MAP%" stops after one
    // replacement.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// `pattern` with `placeholder` filled in. For an SQLite connection string the
// database file it then names must be the file meant, the one the pattern
// names with the value in place of the placeholder: a blank in an unquoted
// path, or a quote in a quoted one, would otherwise make it name another
// file, which other administrations or homes may share. Throws Error then.
std::string FillIn(const std::string& pattern, const std::string& placeholder, const std::string& value) {
    const std::string filled = ReplaceAll(pattern, placeholder, value);
    if (pattern.find(placeholder) == std::string::npos) return filled;
    // A stand-in that no connection string treats specially.
    const std::string standIn = "\x01";
    // The pattern is parsed with a marker character where the placeholder stands, and the value
    // then goes into that parsed path, giving the file the pattern means; a pattern that is no
    // SQLite connection string gives nullopt and is not checked.
    const std::optional<std::string> pathMeant = db::SqliteDatabaseFile(ReplaceAll(pattern, placeholder, standIn));
    if (!pathMeant) return filled;
    const std::string meant = ReplaceAll(*pathMeant, standIn, value);
    // With an unquoted db=%MAP%/x.db and a folder holding a blank, the filled string parses to
    // another file than meant, and this throws.
    if (db::SqliteDatabaseFile(filled) != meant) {
        throw Error("De verbindingsreeks " + pattern + " kan " + placeholder + " = \"" + value +
                    "\" niet bevatten: de database zou " + db::SqliteDatabaseFile(filled).value_or("") +
                    " worden in plaats van " + meant +
                    ". Zet het pad tussen dubbele aanhalingstekens (db=\"...\"); een pad met een dubbel "
                    "aanhalingsteken en een spatie kan er niet in.");
    }
    return filled;
}

}  // namespace

std::string ServerConfig::AdministrationDatabase(const std::string& dbName) const {
    return FillIn(AdministrationPattern, "%DBNAME%", dbName);
}

std::filesystem::path ConfigFilePath() {
    if (std::string file = Environment("SALDO_CONFIG"); !file.empty()) return file;
    return base::ApplicationDataPath() / "saldo.conf";
}

std::optional<ServerConfig> ReadConfig(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file, or one whose existence cannot be determined, means no configuration rather
    // than an error.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("Het configuratiebestand van de Saldo-server kan niet gelezen worden: " + file.string());
    // A configuration is a few lines; anything much larger is no configuration.
    constexpr std::size_t MaxSize = 64 * 1024;
    // Reading one byte more than the limit tells an oversized file from one exactly at the limit:
    // a gcount above MaxSize means the file is larger.
    std::string text(MaxSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxSize) {
        throw Error("Het configuratiebestand van de Saldo-server is te groot: " + file.string());
    }
    const std::filesystem::path folder = std::filesystem::absolute(file, error).parent_path();
    return ParseConfig(text, file, folder);
}

ServerConfig ParseConfig(std::string_view text, const std::filesystem::path& file,
                         const std::filesystem::path& folderPath) {
    const std::string folder = folderPath.string();
    ServerConfig config;
    config.File = file;
    // Counts every line, blank and comment lines included, so messages name the line as it stands
    // in the file.
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string line = Trimmed(std::string(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const std::size_t equals = line.find('=');
        const std::string where = " in " + file.string() + ", regel " + std::to_string(number) + ".";
        if (equals == std::string::npos) throw Error("Regel zonder \"=\"" + where);
        // Keys are case-insensitive; a key given twice keeps its last value.
        const std::string key = UpperCase(Trimmed(line.substr(0, equals)));
        const std::string value = FillIn(Trimmed(line.substr(equals + 1)), "%MAP%", folder);
        if (key == "SYSTEEM") {
            config.SystemDatabase = value;
        } else if (key == "ADMINISTRATIE") {
            config.AdministrationPattern = value;
        } else {
            throw Error("Onbekende instelling \"" + Trimmed(line.substr(0, equals)) + "\"" + where);
        }
    }
    // Only the administration pattern gets a default; a system database left out stays empty, for
    // RequireConfig and EnsureConfig to refuse.
    if (config.AdministrationPattern.empty()) config.AdministrationPattern = FillIn(DefaultAdministration, "%MAP%", folder);
    return config;
}

ServerConfig RequireConfig() {
    const std::filesystem::path file = ConfigFilePath();
    std::optional<ServerConfig> config = ReadConfig(file);
    // A file that exists but names no system database counts as not installed, just like a missing
    // file.
    if (!config || config->SystemDatabase.empty()) {
        throw Error("De Saldo-server is niet geïnstalleerd: " + file.string() +
                    " ontbreekt of noemt geen systeemdatabase. Richt hem in met \"saldobeheer init\".");
    }
    return *config;
}

ServerConfig EnsureConfig(const std::filesystem::path& file) {
    if (std::optional<ServerConfig> config = ReadConfig(file)) {
        if (config->SystemDatabase.empty()) throw Error(file.string() + " noemt geen systeemdatabase (\"systeem = ...\").");
        return *config;
    }
    std::error_code error;
    // A folder that cannot be made is not reported here; the write then fails and throws below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file);
    out << "# Configuratie van de ingebouwde Saldo-server.\n"
           "# %MAP% is de map van dit bestand, %DBNAME% de databasenaam van een administratie.\n"
        << "systeem = " << DefaultSystem << "\n"
        << "administratie = " << DefaultAdministration << "\n";
    out.close();
    if (!out) throw Error("Het configuratiebestand " + file.string() + " kan niet geschreven worden.");
    return *ReadConfig(file);
}

}  // namespace saldo::server
