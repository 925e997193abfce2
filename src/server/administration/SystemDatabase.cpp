/*
 * Keeps the system database: EnsureSystemSchema creates the ADMINISTRATIES and GEBRUIKERS tables
 * when absent, FindAdministration and AddAdministration read and add administrations, and SetUser
 * and VerifyUser store and check argon2id hashes made with libsodium. All of them work on a
 * connection the caller opened; the password functions start libsodium themselves.
 */
#include "server/administration/SystemDatabase.h"

#include <sodium.h>

#include "db/Database.h"
#include "saldo/Saldo.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

// OWASP's minimum for argon2id: 19 MiB and two passes. Strong enough for
// stored hashes, quick enough for a log-on per run.
constexpr unsigned long long PasswordPasses = 2;
// 19 × 1024 × 1024 = 19,922,944 bytes, passed as libsodium's memory limit; PasswordPasses is its
// operations limit.
constexpr std::size_t PasswordMemory = 19u * 1024u * 1024u;

// Administration numbers and database names end up in file names and
// connection strings: letters, digits, "_" and "-" only.
bool IsSafeName(const std::string& name, std::size_t maximum) {
    // Rejects empty names, names over maximum and a leading '-'; e.g. "adm_1" passes, while "-adm"
    // and "adm 1" fail, as does any accented letter.
    if (name.empty() || name.size() > maximum || name[0] == '-') return false;
    for (char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

void InitialiseSodium() {
    // sodium_init is negative only on failure and may be called again after a success, so each
    // password function runs it.
    if (sodium_init() < 0) throw Error("De cryptografische bibliotheek kan niet gestart worden.");
}

}  // namespace

void EnsureSystemSchema(db::Connection& connection) {
    connection.Execute(
        "CREATE TABLE IF NOT EXISTS ADMINISTRATIES ("
        "ADMINISTRATIE INTEGER PRIMARY KEY, "
        "ADMINNR VARCHAR(20) NOT NULL UNIQUE, "
        "ZOEKNAAM VARCHAR(40), "
        "OMSCHRIJVING VARCHAR(100), "
        "DBNAME VARCHAR(64) NOT NULL UNIQUE)");
    connection.Execute(
        "CREATE TABLE IF NOT EXISTS GEBRUIKERS ("
        "GEBRUIKERSNAAM VARCHAR(40) PRIMARY KEY, "
        "WACHTWOORD_HASH VARCHAR(255) NOT NULL)");
}

std::optional<AdministrationEntry> FindAdministration(db::Connection& connection, const std::string& code) {
    db::Query query(connection);
    // ADMINNR is tried first, then DBNAME, reusing one query; the first row found wins, so a code
    // that is one administration's number and another's database name finds the former.
    for (const char* column : {"ADMINNR", "DBNAME"}) {
        query.SetSQL(std::string("SELECT ADMINNR, ZOEKNAAM, OMSCHRIJVING, DBNAME FROM ADMINISTRATIES WHERE ") + column +
                     " = :CODE");
        query.SetParameter("CODE", code);
        query.Open();
        if (!query.Eof()) {
            AdministrationEntry entry{query.Field("ADMINNR"), query.Field("ZOEKNAAM"), query.Field("OMSCHRIJVING"),
                                      query.Field("DBNAME")};
            query.Close();
            return entry;
        }
    }
    return std::nullopt;
}

void AddAdministration(db::Connection& connection, const AdministrationEntry& entry) {
    if (!IsSafeName(entry.Number, 20)) {
        throw Error("Ongeldig administratienummer \"" + entry.Number +
                    "\": gebruik ten hoogste 20 letters, cijfers, _ en -.");
    }
    if (!IsSafeName(entry.DbName, 64)) {
        throw Error("Ongeldige databasenaam \"" + entry.DbName + "\": gebruik ten hoogste 64 letters, cijfers, _ en -.");
    }
    // Because FindAdministration searches both columns, a new number may not equal an existing
    // database name, nor a new database name an existing number.
    if (FindAdministration(connection, entry.Number) || FindAdministration(connection, entry.DbName)) {
        throw Error("Administratie " + entry.Number + " bestaat al.");
    }
    db::Query query(connection);
    query.SetSQL("SELECT MAX(ADMINISTRATIE) AS HOOGSTE FROM ADMINISTRATIES");
    query.Open();
    const std::string highest = query.Field("HOOGSTE");
    query.Close();
    query.SetSQL(
        "INSERT INTO ADMINISTRATIES (ADMINISTRATIE, ADMINNR, ZOEKNAAM, OMSCHRIJVING, DBNAME) "
        "VALUES (:ID, :ADMINNR, :ZOEKNAAM, :OMSCHRIJVING, :DBNAME)");
    // MAX over an empty table reads as empty text here and gives 1; otherwise the id is one above
    // the highest, e.g. 7 gives 8.
    query.SetParameter("ID", std::to_string(highest.empty() ? 1 : std::stoll(highest) + 1));
    query.SetParameter("ADMINNR", entry.Number);
    query.SetParameter("ZOEKNAAM", entry.SearchName);
    query.SetParameter("OMSCHRIJVING", entry.Description);
    query.SetParameter("DBNAME", entry.DbName);
    query.Execute();
}

void SetUser(db::Connection& connection, const std::string& name, const std::string& password) {
    // The 40 matches GEBRUIKERSNAAM's VARCHAR(40); the length is taken with CharacterCount, not
    // the byte size.
    if (name.empty() || CharacterCount(name) > 40) throw Error("Een gebruikersnaam heeft 1 tot 40 tekens.");
    if (password.empty()) throw Error("Een leeg wachtwoord is niet toegestaan.");
    InitialiseSodium();
    // crypto_pwhash_STRBYTES holds the NUL-terminated encoded string, which carries the algorithm,
    // its parameters and the salt along with the hash.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.c_str(), password.size(), PasswordPasses, PasswordMemory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw Error("Onvoldoende geheugen om het wachtwoord te versleutelen.");
    }
    db::Query query(connection);
    query.SetSQL("UPDATE GEBRUIKERS SET WACHTWOORD_HASH = :HASH WHERE GEBRUIKERSNAAM = :NAAM");
    query.SetParameter("HASH", std::string(hash));
    query.SetParameter("NAAM", name);
    // The update runs first; when Execute reports no changed row the user is new and is inserted,
    // with both parameters bound again for the new statement.
    if (query.Execute() == 0) {
        query.SetSQL("INSERT INTO GEBRUIKERS (GEBRUIKERSNAAM, WACHTWOORD_HASH) VALUES (:NAAM, :HASH)");
        query.SetParameter("HASH", std::string(hash));
        query.SetParameter("NAAM", name);
        query.Execute();
    }
}

bool VerifyUser(db::Connection& connection, const std::string& name, const std::string& password) {
    InitialiseSodium();
    db::Query query(connection);
    query.SetSQL("SELECT WACHTWOORD_HASH FROM GEBRUIKERS WHERE GEBRUIKERSNAAM = :NAAM");
    query.SetParameter("NAAM", name);
    query.Open();
    // An unknown user gives false, the same as a wrong password.
    if (query.Eof()) return false;
    const std::string hash = query.Field("WACHTWOORD_HASH");
    query.Close();
    // crypto_pwhash_str_verify reads the parameters from the stored string, so hashes made with
    // other settings still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.c_str(), password.size()) == 0;
}

}  // namespace saldo::server
