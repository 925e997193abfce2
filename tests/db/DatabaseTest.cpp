/*
 * Exercises db::Connection and db::Query against a SQLite file in a fresh temporary folder, then
 * the path parsing of db::SqliteDatabaseFile and the way Connection wraps library errors. Each
 * DatabaseTest case gets its own connection and ITEM table from SetUp. The Insert and Read helpers
 * drive one Query in the order SetSQL, SetParameter, then Execute, or Open, Eof/Next/Field and
 * Close. The cases pin down these rules: fields come back as text whatever their stored type,
 * parameters bind by name without case, each SetSQL clears them, and field lookup ignores case
 * with the first equal name winning. The last three tests run without the fixture and open
 * connections of their own.
 */
#include "db/Database.h"

#include <gmock/gmock.h>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

using brugwerk::test::TempFolder;
using testing::HasSubstr;

class DatabaseTest : public testing::Test {
protected:
    // The folder member is created anew with each test's fixture, so every test gets an empty
    // test.db. The second connection in the WAL test opens this same file.
    std::string ConnectionString() const { return "sqlite3://db=" + folder.File("test.db"); }

    void SetUp() override {
        // The connection has to exist before SetUp returns, because each test body builds its
        // Query on *connection. BEDRAG has NUMERIC affinity, so SQLite stores 12 as an integer and
        // 12.5 as a real, which the first test relies on.
        connection = std::make_unique<db::Connection>(ConnectionString());
        connection->Execute("CREATE TABLE ITEM (CODE VARCHAR(10) PRIMARY KEY, NAAM VARCHAR(40), BEDRAG NUMERIC(19,4))");
    }

    // Binds all three columns by name; an empty optional binds SQL NULL, as the NULL reads in the
    // first test show. Execute returns the number of rows touched, so anything other than exactly
    // one inserted row fails the calling test.
    void Insert(db::Query& query, const std::string& code, std::optional<std::string> name,
                std::optional<std::string> amount) {
        query.SetSQL("INSERT INTO ITEM (CODE, NAAM, BEDRAG) VALUES (:CODE, :NAAM, :BEDRAG)");
        query.SetParameter("CODE", code);
        query.SetParameter("NAAM", std::move(name));
        query.SetParameter("BEDRAG", std::move(amount));
        EXPECT_EQ(query.Execute(), 1);
    }

    // Walks Eof/Next to the end and collects one field per row, then closes the query so the same
    // Query can take a new SQL text. NULL fields land in the vector as empty strings.
    std::vector<std::string> Read(db::Query& query, const std::string& sql, const std::string& field) {
        query.SetSQL(sql);
        query.Open();
        std::vector<std::string> values;
        for (; !query.Eof(); query.Next()) values.push_back(query.Field(field));
        query.Close();
        return values;
    }

    TempFolder folder;
    std::unique_ptr<db::Connection> connection;
};

TEST_F(DatabaseTest, ReadsFieldsAsTextWhateverTheirStoredType) {
    db::Query query(*connection);
    // An integral amount first: the column must not be read as integer after it.
    Insert(query, "A", "Jansen", "12");
    Insert(query, "B", std::nullopt, "12.5");
    Insert(query, "C", "Élan \"quoted\"", std::nullopt);
    // The field is asked for as bedrag while the column is BEDRAG, so field lookup ignores case.
    EXPECT_EQ(Read(query, "SELECT BEDRAG FROM ITEM ORDER BY CODE", "bedrag"),
              (std::vector<std::string>{"12", "12.5", ""}));
    EXPECT_EQ(Read(query, "SELECT NAAM FROM ITEM ORDER BY CODE", "NAAM"),
              (std::vector<std::string>{"Jansen", "", "Élan \"quoted\""}));
    // The parameter is written :CODE in the SQL but bound as code, so parameter names also match
    // without case.
    query.SetSQL("SELECT NAAM, BEDRAG FROM ITEM WHERE CODE = :CODE");
    query.SetParameter("code", std::string("B"));
    query.Open();
    ASSERT_FALSE(query.Eof());
    // NAAM is NULL here, while Field returned an empty string for it above. Only FieldIsNull tells
    // NULL apart from empty text.
    EXPECT_TRUE(query.FieldIsNull("NAAM"));
    EXPECT_FALSE(query.FieldIsNull("BEDRAG"));
    // FieldNames keeps the order and spelling of the select list.
    EXPECT_EQ(query.FieldNames(), (std::vector<std::string>{"NAAM", "BEDRAG"}));
    query.Next();
    EXPECT_TRUE(query.Eof());
}

TEST_F(DatabaseTest, ParametersByNameRepeatedAndNotInsideQuotes) {
    db::Query query(*connection);
    Insert(query, "A", "x:NAAM", "1");
    Insert(query, "B", "y", "2");
    // :C stands unquoted three times and is bound once, while ':C' inside quotes is a literal. Row
    // A matches through CODE = 'A' and 'A' = 'A'; row B fails both parts of the first group.
    query.SetSQL("SELECT CODE FROM ITEM WHERE (CODE = :C OR NAAM = ':C') AND (:C = 'A' OR CODE <> :C)");
    query.SetParameter("C", std::string("A"));
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.Field("CODE"), "A");
    query.Close();
    // If the quoted 'x:NAAM' were taken as a parameter, Open would throw, since SetSQL left no
    // value bound. It must instead match the stored text.
    EXPECT_EQ(Read(query, "SELECT CODE FROM ITEM WHERE NAAM = 'x:NAAM'", "CODE"), std::vector<std::string>{"A"});
}

TEST_F(DatabaseTest, ParametersAreForgottenWithEachNewSqlTextAlsoWhenItWasPreparedBefore) {
    db::Query query(*connection);
    Insert(query, "A", "x", "1");
    const std::string byCode = "SELECT NAAM FROM ITEM WHERE CODE = :CODE";
    query.SetSQL(byCode);
    query.SetParameter("CODE", std::string("A"));
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.Field("NAAM"), "x");
    // Each round binds only NAAM. Open must refuse for the text that was run before as well as for
    // a new one, because SetSQL dropped the earlier CODE value.
    for (const std::string& sql : {byCode, std::string("SELECT CODE FROM ITEM WHERE NAAM = :NAAM OR CODE = :CODE")}) {
        query.SetSQL(sql);
        query.SetParameter("NAAM", std::string("x"));
        EXPECT_THAT([&] { query.Open(); },
                    testing::ThrowsMessage<db::Error>("De parameter CODE heeft geen waarde gekregen."))
            << sql;
    }
    query.SetSQL(byCode);
    // A NULL parameter counts as a value, so Open succeeds. CODE = NULL is never true in SQL, so
    // no row comes back.
    query.SetParameter("CODE", std::nullopt);
    query.Open();
    EXPECT_TRUE(query.Eof());
}

TEST_F(DatabaseTest, FieldsAreFoundByNameInAnyOrderAndTheFirstOfTwoEqualNamesCounts) {
    db::Query query(*connection);
    Insert(query, "A", std::nullopt, "1.5");
    // The fourth column is NAAM under the alias code. Any spelling of code must still give the
    // CODE column, because the first of two equal names counts.
    query.SetSQL("SELECT CODE, NAAM, BEDRAG, NAAM AS code FROM ITEM");
    query.Open();
    ASSERT_FALSE(query.Eof());
    struct Read {
        std::string field;
        std::string value;
        bool null;
    };
    // Forwards, each twice, then backwards and in other cases: the results
    // must not depend on which field was read before.
    const std::vector<Read> reads = {
        {"CODE", "A", false},  {"CODE", "A", false},     {"NAAM", "", true},   {"naam", "", true},
        {"BEDRAG", "1.5", false}, {"Code", "A", false},  {"bedrag", "1.5", false}, {"NAAM", "", true},
        {"code", "A", false},  {"BEDRAG", "1.5", false},
    };
    for (const Read& read : reads) {
        EXPECT_EQ(query.Field(read.field), read.value) << read.field;
        EXPECT_EQ(query.FieldIsNull(read.field), read.null) << read.field;
    }
    query.Close();
    // After Close there is no current record, so reading any field throws.
    EXPECT_THAT([&] { query.Field("NAAM"); },
                testing::ThrowsMessage<db::Error>("Er is geen huidig record om veld NAAM uit te lezen."));
}

TEST_F(DatabaseTest, ExecuteReportsRowsTouchedAndStatementsAreReused) {
    db::Query query(*connection);
    // Rows K0 to K49 get BEDRAG 0 to 49. The update from 40 up therefore touches 40 through 49,
    // which is 10 rows.
    for (int i = 0; i < 50; ++i) Insert(query, "K" + std::to_string(i), "n", std::to_string(i));
    query.SetSQL("UPDATE ITEM SET NAAM = :NAAM WHERE BEDRAG >= :VANAF");
    query.SetParameter("NAAM", std::string("veel"));
    query.SetParameter("VANAF", std::string("40"));
    EXPECT_EQ(query.Execute(), 10);
    // Only the parameter changes, with no new SetSQL, so the same statement runs again and no
    // amount reaches 1000.
    query.SetParameter("VANAF", std::string("1000"));
    EXPECT_EQ(query.Execute(), 0);
}

// Database errors keep SQLite's own text inside the thrown message, so the checks use a substring.
// Unbound parameters, unknown fields and unknown schemes get the library's own texts.
TEST_F(DatabaseTest, ErrorsCarryTheDatabaseText) {
    db::Query query(*connection);
    struct Case {
        std::string sql;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM ONBEKEND", "no such table: ONBEKEND"},
        {"SELECT ONBEKEND FROM ITEM", "no such column: ONBEKEND"},
        {"SELECT CODE FROM ITEM WHERE CODE = :CODE", "De parameter CODE heeft geen waarde gekregen."},
    };
    for (const Case& c : cases) {
        query.SetSQL(c.sql);
        // Every case must throw from Open; reaching ADD_FAILURE means it opened. An exception
        // other than db::Error is not caught and fails the test.
        try {
            query.Open();
            ADD_FAILURE() << c.sql;
        } catch (const db::Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.expected)) << c.sql;
        }
    }
    Insert(query, "A", "x", "1");
    // Row A was just inserted through the helper, so this insert breaks the primary key.
    query.SetSQL("INSERT INTO ITEM (CODE) VALUES ('A')");
    EXPECT_THAT([&] { query.Execute(); },
                testing::ThrowsMessage<db::Error>(HasSubstr("UNIQUE constraint failed: ITEM.CODE")));
    query.SetSQL("SELECT CODE FROM ITEM");
    query.Open();
    // The result has only CODE, so NAAM is a lookup failure rather than a NULL.
    EXPECT_THAT([&] { query.Field("NAAM"); },
                testing::ThrowsMessage<db::Error>("Veld NAAM komt niet voor in het resultaat."));
    // A connection string with an unknown scheme is refused as soon as the Connection is
    // constructed.
    EXPECT_THROW(db::Connection("geenbackend://x"), db::Error);
}

TEST_F(DatabaseTest, RollbackLeavesNothingAndCommitKeeps) {
    db::Query query(*connection);
    // Begin/Rollback must discard A and Begin/Commit must keep B, both written through the same
    // reused Query.
    connection->Begin();
    Insert(query, "A", "x", "1");
    connection->Rollback();
    connection->Begin();
    Insert(query, "B", "y", "2");
    connection->Commit();
    EXPECT_EQ(Read(query, "SELECT CODE FROM ITEM", "CODE"), std::vector<std::string>{"B"});
}

TEST_F(DatabaseTest, SqliteRunsInWalModeAndASecondConnectionCanWriteAfterARead) {
    db::Query query(*connection);
    // The connection switches SQLite to WAL journal mode. With it, a second connection on the same
    // file can insert while the first is idle, and the first can then start its own write
    // transaction.
    EXPECT_EQ(Read(query, "PRAGMA journal_mode", "journal_mode"), std::vector<std::string>{"wal"});
    Insert(query, "A", "x", "1");
    // A result set read to its end holds no snapshot, so the other connection
    // writes and this one can write after it.
    EXPECT_EQ(Read(query, "SELECT CODE FROM ITEM", "CODE").size(), 1u);
    db::Connection other(ConnectionString());
    db::Query otherQuery(other);
    Insert(otherQuery, "B", "y", "2");
    connection->Begin();
    Insert(query, "C", "z", "3");
    connection->Commit();
    // Reading through the other connection shows all three rows, so the commit made on the first
    // connection is visible there.
    EXPECT_EQ(Read(otherQuery, "SELECT CODE FROM ITEM ORDER BY CODE", "CODE"),
              (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace

namespace {

TEST(SqliteDatabaseFile, FoundInTheFormsSociAccepts) {
    struct Case {
        std::string connectionString;
        std::optional<std::string> file;
    };
    const std::vector<Case> cases{
        {"sqlite3://db=/data/DEMO.db", "/data/DEMO.db"},
        {"sqlite3://dbname=/data/DEMO.db timeout=5", "/data/DEMO.db"},
        {"sqlite3://timeout=5 db=\"/mijn map/DEMO.db\"", "/mijn map/DEMO.db"},
        {"sqlite3://db=\"/mijn  map/DEMO.db\"", "/mijn  map/DEMO.db"},
        {"sqlite3://db=\"/mijnmap/a\"b.db\"", "/mijnmap/a\"b.db"},
        {"sqlite3:///data/DEMO.db", "/data/DEMO.db"},
        // What the backend makes of forms that cannot hold the path meant:
        {"sqlite3://db=/mijn map/DEMO.db", "/mijn"},
        {"sqlite3://db='/mijn map/DEMO.db' synchronous=normal", "'/mijn"},
        {"sqlite3://db=\"/mijn map/a\"b.db\" x=1", "/mijn map/a"},
        {"sqlite3://timeout=5", "timeout=5"},
        {"postgresql://dbname=DEMO host=/var/run/postgresql", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(db::SqliteDatabaseFile(c.connectionString), c.file) << c.connectionString;
}

TEST(Connection, LibraryTextsComeWrappedInDutch) {
    TempFolder folder;
    // A string without a scheme, or with one other than the three named, is refused with the same
    // Dutch text.
    EXPECT_THAT([] { db::Connection connection("db=/tmp/x.db"); },
                testing::ThrowsMessage<db::Error>("De verbindingsreeks noemt geen bekende soort database: ze moet "
                                                  "beginnen met sqlite3://, postgresql:// of odbc://."));
    EXPECT_THAT([] { db::Connection connection("mysql://db=x"); },
                testing::ThrowsMessage<db::Error>(testing::StartsWith("De verbindingsreeks noemt geen bekende")));
    // The folder geen/map does not exist, so SQLite cannot create the file and the open fails.
    EXPECT_THAT([&] { db::Connection connection("sqlite3://db=\"" + folder.File("geen/map/x.db") + "\""); },
                testing::ThrowsMessage<db::Error>(
                    testing::StartsWith("De verbinding met de database kan niet gemaakt worden: ")));

    const std::string file = folder.File("alleen-lezen.db");
    {
        // The writing connection lives in its own scope so that it is closed before the file is
        // opened read-only.
        db::Connection connection("sqlite3://db=\"" + file + "\"");
        connection.Execute("CREATE TABLE T (X TEXT)");
    }
    // readonly=true is passed on to the backend. Opening works and only the write fails, with
    // SQLite's text kept in parentheses.
    db::Connection readOnly("sqlite3://db=\"" + file + "\" readonly=true");
    db::Query query(readOnly);
    query.SetSQL("INSERT INTO T (X) VALUES ('x')");
    EXPECT_THAT([&] { query.Execute(); },
                testing::ThrowsMessage<db::Error>(
                    "De database is alleen-lezen (attempt to write a readonly database)."));
}

TEST(Connection, AnExistingDatabaseIsNotCreatedWhenMissing) {
    TempFolder folder;
    const std::string missing = folder.File("ONBEKEND.db");
    try {
        // OpenMode::Existing refuses a file that is not there. The exists check below shows that,
        // unlike the default mode, it leaves no empty database behind.
        db::Connection connection("sqlite3://db=\"" + missing + "\"", db::Connection::OpenMode::Existing);
        FAIL() << "a missing database was opened";
    } catch (const db::Error& error) {
        EXPECT_EQ(std::string(error.what()), "De database " + missing + " bestaat niet.");
    }
    EXPECT_FALSE(std::filesystem::exists(missing));

    // Made once, it opens either way.
    { db::Connection create("sqlite3://db=" + missing); }
    db::Connection existing("sqlite3://db=" + missing, db::Connection::OpenMode::Existing);
    // BackendName gives the scheme of the connection string without ://.
    EXPECT_EQ(existing.BackendName(), "sqlite3");
}

}  // namespace
