// The floor under the end-to-end import benchmark: the same organisations as
// bench_make_relaties writes (RelatieRows.h), stored straight into a SQLite
// table with the same columns as RELATIE, the way the server's connections
// are set up (WAL, synchronous NORMAL, BEGIN IMMEDIATE), one transaction per
// row through one prepared statement. First every row is inserted, then every
// row is updated, each row in its own transaction again.
//
//   bench_sqlite_floor <database file> [rows]
//
// Prints the settings read back from the database and rows per second of
// each pass; the lines "insert: ..." and "update: ..." end in "<n> rows/s".
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RelatieRows.h"

namespace {

[[noreturn]] void Die(sqlite3* db, const char* what) {
    std::fprintf(stderr, "bench_sqlite_floor: %s: %s\n", what, db != nullptr ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Die(db, sql);
}

std::string Pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) Die(db, sql);
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

// Binds the nine text columns at positions first..first+8.
void BindTexts(sqlite3* db, sqlite3_stmt* statement, const relatiebench::Relatie& relatie, int first) {
    const std::string* texts[] = {&relatie.Name,  &relatie.SearchName, &relatie.Street,
                                  &relatie.PostalCode, &relatie.City, &relatie.Country,
                                  &relatie.Language, &relatie.Phone, &relatie.Email};
    for (int i = 0; i < 9; ++i) {
        if (sqlite3_bind_text(statement, first + i, texts[i]->data(), static_cast<int>(texts[i]->size()),
                              SQLITE_STATIC) != SQLITE_OK) {
            Die(db, "bind");
        }
    }
}

// Runs `statement` once per row, each in its own transaction; returns seconds.
template <typename Bind>
double Pass(sqlite3* db, sqlite3_stmt* statement, const std::vector<relatiebench::Relatie>& rows, Bind bind) {
    const auto start = std::chrono::steady_clock::now();
    for (const relatiebench::Relatie& relatie : rows) {
        Exec(db, "BEGIN IMMEDIATE");
        bind(relatie);
        if (sqlite3_step(statement) != SQLITE_DONE || sqlite3_changes(db) != 1) Die(db, "step");
        sqlite3_reset(statement);
        Exec(db, "COMMIT");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_sqlite_floor <database file> [rows]\n");
        return 2;
    }
    const long count = argc > 2 ? std::atol(argv[2]) : 100000;
    std::vector<relatiebench::Relatie> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (long r = 0; r < count; ++r) rows.push_back(relatiebench::MakeRelatie(r));

    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) Die(db, "open");
    // What db::Connection sets on every SQLite connection of the server.
    Exec(db, "PRAGMA busy_timeout = 10000");
    Exec(db, "PRAGMA journal_mode = WAL");
    Exec(db, "PRAGMA synchronous = NORMAL");
    Exec(db, "PRAGMA foreign_keys = ON");
    // The columns as the server declares them in RELATIE.
    Exec(db,
         "CREATE TABLE RELATIE (CDRELATIE INTEGER NOT NULL, NAAM VARCHAR(100), ZOEKNAAM VARCHAR(40), "
         "STRAAT VARCHAR(100), POSTCODE VARCHAR(20), PLAATS VARCHAR(60), CDLAND VARCHAR(20), CDTAAL VARCHAR(20), "
         "TELEFOON VARCHAR(30), EMAIL VARCHAR(100), PRIMARY KEY (CDRELATIE))");

    const std::string synchronous = Pragma(db, "PRAGMA synchronous");
    std::printf("SQLite floor: %ld rows, journal_mode=%s, synchronous=%s (%s), one transaction per row, "
                "one prepared statement\n",
                count, Pragma(db, "PRAGMA journal_mode").c_str(),
                synchronous == "1" ? "NORMAL" : (synchronous == "2" ? "FULL" : "other"), synchronous.c_str());

    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO RELATIE (CDRELATIE, NAAM, ZOEKNAAM, STRAAT, POSTCODE, PLAATS, CDLAND, "
                           "CDTAAL, TELEFOON, EMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr) != SQLITE_OK) {
        Die(db, "prepare insert");
    }
    const double inserting = Pass(db, insert, rows, [&](const relatiebench::Relatie& relatie) {
        sqlite3_bind_int64(insert, 1, relatie.Number);
        BindTexts(db, insert, relatie, 2);
    });
    sqlite3_finalize(insert);
    std::printf("  insert: %.3f s, %.0f rows/s\n", inserting, static_cast<double>(count) / inserting);

    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(db,
                           "UPDATE RELATIE SET NAAM = ?, ZOEKNAAM = ?, STRAAT = ?, POSTCODE = ?, PLAATS = ?, "
                           "CDLAND = ?, CDTAAL = ?, TELEFOON = ?, EMAIL = ? WHERE CDRELATIE = ?",
                           -1, &update, nullptr) != SQLITE_OK) {
        Die(db, "prepare update");
    }
    const double updating = Pass(db, update, rows, [&](const relatiebench::Relatie& relatie) {
        BindTexts(db, update, relatie, 1);
        sqlite3_bind_int64(update, 10, relatie.Number);
    });
    sqlite3_finalize(update);
    std::printf("  update: %.3f s, %.0f rows/s\n", updating, static_cast<double>(count) / updating);

    if (sqlite3_close(db) != SQLITE_OK) Die(db, "close");
    return 0;
}
