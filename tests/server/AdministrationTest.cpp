/*
 * Tests the Saldo server's administration layer: its installation check, its log-on with
 * administration, user and password, the error types it throws, and its refusal of missing
 * databases. They also cover a malformed free-field definition, an unreadable configuration, how
 * passwords are stored, and refusals when creating objects. Most tests start from a SaldoFixture.
 * The configuration tests instead point SALDO_CONFIG at a file in a temporary folder and build an
 * EmbeddedConnector themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "db/Database.h"
#include "server/administration/EmbeddedConnector.h"
#include "support/SaldoFixture.h"

namespace {

using brugwerk::test::SaldoFixture;
using testing::ThrowsMessage;

TEST(AdministrationTest, OpensWithTheRightCredentialsOnly) {
    SaldoFixture saldo;
    ASSERT_TRUE(saldo::IsInstalled());
    EXPECT_NO_THROW(saldo.Open());
    std::string pattern = saldo.AdministrationConnectionPattern();
    ASSERT_NE(pattern.find("%ADMINISTRATIE%"), std::string::npos) << pattern;
    // 15 is the length of "%ADMINISTRATIE%". Putting DEMO in its place must give the
    // administration's connection string.
    EXPECT_EQ(pattern.replace(pattern.find("%ADMINISTRATIE%"), 15, "DEMO"), saldo.AdministrationConnectionString());
    auto administration = saldo::CreateAdministration();
    EXPECT_THAT(administration->Version(), testing::StartsWith("Brugwerk Saldo-server "));
    struct Case {
        std::string administration, user, password, message;
    };
    // The password is compared case-sensitively ("Demo" fails), and an empty password fails like a
    // wrong one.
    const std::vector<Case> cases = {
        {"ONBEKEND", "demo", "demo", "Administratie \"ONBEKEND\" bestaat niet."},
        {"DEMO", "niemand", "demo", "Onbekende gebruiker of onjuist wachtwoord."},
        {"DEMO", "demo", "Demo", "Onbekende gebruiker of onjuist wachtwoord."},
        {"DEMO", "demo", "", "Onbekende gebruiker of onjuist wachtwoord."},
    };
    for (const Case& c : cases) {
        EXPECT_THAT([&] { administration->Open(c.administration, c.user, c.password); },
                    ThrowsMessage<saldo::Error>(c.message))
            << c.administration << "/" << c.user << "/" << c.password;
    }
}

// A wrong password throws LogOnError, while an unknown administration throws a saldo::Error that
// is not a LogOnError.
TEST(AdministrationTest, OnlyAWrongUserOrPasswordIsALogOnError) {
    SaldoFixture saldo;
    auto administration = saldo::CreateAdministration();
    EXPECT_THROW(administration->Open("DEMO", "demo", "fout"), saldo::LogOnError);
    try {
        administration->Open("ONBEKEND", "demo", "demo");
        FAIL() << "an unknown administration opened";
    } catch (const saldo::LogOnError&) {
        FAIL() << "an unknown administration is no log-on error";
    } catch (const saldo::Error&) {
    }
}

TEST(AdministrationTest, OpensExistingDatabasesOnly) {
    SaldoFixture saldo;
    const std::string database = saldo.Folder().File("DEMO.db");
    // The database is moved aside. Open must name its path and must not create an empty one, which
    // the exists check confirms.
    std::filesystem::rename(database, database + ".weg");
    auto administration = saldo::CreateAdministration();
    EXPECT_THAT([&] { administration->Open("DEMO", "demo", "demo"); },
                ThrowsMessage<saldo::Error>("De database van administratie DEMO kan niet geopend worden: De database " +
                                            database + " bestaat niet."));
    EXPECT_FALSE(std::filesystem::exists(database));

    const std::string system = saldo.Folder().File("saldo-systeem.db");
    // The system database is moved aside the same way, with its own message.
    std::filesystem::rename(system, system + ".weg");
    EXPECT_THAT([&] { administration->Open("DEMO", "demo", "demo"); },
                ThrowsMessage<saldo::Error>("De systeemdatabase van de Saldo-server kan niet gelezen worden: De "
                                            "database " + system + " bestaat niet."));
    EXPECT_FALSE(std::filesystem::exists(system));
}

TEST(AdministrationTest, AMalformedFreeFieldDefinitionLeavesTheAdministrationOpenable) {
    SaldoFixture saldo;
    saldo.DefineFreeField("RELATIE", "Branche", saldo::server::FreeFieldType::Text, 30);
    saldo.DefineFreeField("RELATIE", "Regio", saldo::server::FreeFieldType::Text, 10);
    // Branche's length becomes a non-number after it is defined, so only that field's definition
    // is broken.
    saldo.Execute("UPDATE VELDENDEFINITIES SET LENGTE = 'dertig' WHERE NAAM = 'Branche'");
    // Opening still succeeds; the bad definition is reported only when Branche is set.
    std::unique_ptr<saldo::Administration> administration = saldo.Open();

    auto organization = saldo::CreateObject("TOrganization");
    organization->Attach(*administration);
    organization->set("SearchName", saldo::Variant("VV"));
    organization->set("Name", saldo::Variant("Vrije Velden BV"));
    EXPECT_THAT([&] { organization->FreeFields().SetValue("Branche", saldo::Variant("Bouw")); },
                ThrowsMessage<saldo::Error>("Het vrije veld Branche van tabel RELATIE is onjuist gedefinieerd in "
                                            "VELDENDEFINITIES: de lengte \"dertig\" is geen geheel getal."));
    // The other free field and the record itself are fine.
    organization->FreeFields().SetValue("Regio", saldo::Variant("Noord"));
    ASSERT_TRUE(organization->Valid()) << organization->ErrorText();
    organization->Update();
    // The free field Regio is stored in column VVRegio of RELATIE.
    EXPECT_EQ(saldo.SelectOne("SELECT VVRegio FROM RELATIE WHERE ZOEKNAAM = 'VV'"), "Noord");
}

TEST(AdministrationTest, AConfigurationThatCannotBeReadSaysSoWhenOpening) {
    brugwerk::test::TempFolder folder;
    brugwerk::test::ScopedEnvironment config("SALDO_CONFIG", folder.File("saldo.conf"));
    brugwerk::test::WriteFile(folder.File("saldo.conf"), "systeem = sqlite3://db=%MAP%/s.db\nzomaar tekst\n");
    saldo::server::EmbeddedConnector connector;
    // Installed, so that the reason below reaches the user instead of "not installed".
    EXPECT_TRUE(connector.Installed());
    EXPECT_THAT([&] { connector.CreateAdministration()->Open("DEMO", "demo", "demo"); },
                ThrowsMessage<saldo::Error>("Regel zonder \"=\" in " + folder.File("saldo.conf") + ", regel 2."));
}

// Only the hash is stored, and it must start with the argon2id prefix.
TEST(AdministrationTest, StoresOnlyAnArgon2idHashOfThePassword) {
    SaldoFixture saldo;
    db::Connection system(saldo.SystemConnectionString());
    db::Query query(system);
    query.SetSQL("SELECT WACHTWOORD_HASH FROM GEBRUIKERS WHERE GEBRUIKERSNAAM = 'demo'");
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_THAT(query.Field("WACHTWOORD_HASH"), testing::StartsWith("$argon2id$"));
}

// Without a configuration file the server is not installed, and Open says so.
TEST(AdministrationTest, NotInstalledWithoutAConfiguration) {
    brugwerk::test::TempFolder folder;
    brugwerk::test::ScopedEnvironment config("SALDO_CONFIG", folder.File("saldo.conf"));
    saldo::server::EmbeddedConnector connector;
    EXPECT_FALSE(connector.Installed());
    auto administration = connector.CreateAdministration();
    EXPECT_THAT([&] { administration->Open("DEMO", "demo", "demo"); },
                ThrowsMessage<saldo::Error>(testing::HasSubstr("De Saldo-server is niet geïnstalleerd")));
    // An administratie line alone is still not enough; only a systeem line makes the server count
    // as installed.
    brugwerk::test::WriteFile(folder.File("saldo.conf"), "administratie = sqlite3://db=%MAP%/%DBNAME%.db\n");
    EXPECT_FALSE(connector.Installed());
    brugwerk::test::WriteFile(folder.File("saldo.conf"), "systeem = sqlite3://db=%MAP%/s.db\n");
    EXPECT_TRUE(connector.Installed());
}

// A misspelled kind is unknown, a line kind cannot be created on its own, and an object must be
// attached before Retrieve.
TEST(AdministrationTest, UnknownKindsAndLineKindsAreNotCreated) {
    SaldoFixture saldo;
    EXPECT_THAT([] { saldo::CreateObject("TOrganisation"); },
                ThrowsMessage<saldo::Error>("Onbekende objectsoort \"TOrganisation\"."));
    EXPECT_THAT([] { saldo::CreateObject("TPerson"); },
                ThrowsMessage<saldo::Error>("TPerson is een regel en wordt gemaakt met Add op de regels van zijn record."));
    auto organization = saldo::CreateObject("TOrganization");
    EXPECT_THAT([&] { organization->Retrieve(saldo::Variant(std::int32_t{1})); },
                ThrowsMessage<saldo::Error>("TOrganization is niet aan een administratie gekoppeld (Attach ontbreekt)."));
}

}  // namespace
