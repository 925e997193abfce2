#include "db/Statement.h"

#include <soci/sqlite3/soci-sqlite3.h>

namespace db::detail {

namespace {

// What an SQLite result code means to someone who does not know SQLite.
const char* Meaning(int code) {
    switch (code & 0xFF) {
        case SQLITE_READONLY: return "De database is alleen-lezen";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "De database is bezet door een ander programma";
        case SQLITE_FULL: return "De schijf of de database is vol";
        case SQLITE_CANTOPEN: return "Het databasebestand kan niet geopend worden";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "Het databasebestand is beschadigd of is geen database";
        case SQLITE_IOERR: return "Lezen of schrijven van het databasebestand is mislukt";
        case SQLITE_PERM:
        case SQLITE_AUTH: return "Er is geen toegang tot de database";
        case SQLITE_CONSTRAINT: return "Een waarde voldoet niet aan de regels van de database";
        case SQLITE_NOMEM: return "Er is onvoldoende geheugen voor de database";
        case SQLITE_TOOBIG: return "Een waarde is te groot voor de database";
        case SQLITE_ERROR: return "Een opdracht aan de database is mislukt";
        default: return "De database meldt een fout";
    }
}

}  // namespace

std::string SqliteErrorText(int code, const std::string& libraryText) {
    // A trigger's RAISE carries a text its author wrote for the user.
    if (code == SQLITE_CONSTRAINT_TRIGGER) return libraryText;
    return std::string(Meaning(code)) + " (" + libraryText + ").";
}

}  // namespace db::detail
