#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    EXPECT_EQ(pattern.replace(pattern.find("%ADMINISTRATIE%"), 15, "DEMO"), saldo.AdministrationConnectionString());
    auto administration = saldo::CreateAdministration();
    EXPECT_THAT(administration->Version(), testing::StartsWith("Brugwerk Saldo-server "));
    struct Case {
        std::string administration, user, password, message;
    };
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

TEST(AdministrationTest, StoresOnlyAnArgon2idHashOfThePassword) {
    SaldoFixture saldo;
    db::Connection system(saldo.SystemConnectionString());
    db::Query query(system);
    query.SetSQL("SELECT WACHTWOORD_HASH FROM GEBRUIKERS WHERE GEBRUIKERSNAAM = 'demo'");
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_THAT(query.Field("WACHTWOORD_HASH"), testing::StartsWith("$argon2id$"));
}

TEST(AdministrationTest, NotInstalledWithoutAConfiguration) {
    brugwerk::test::TempFolder folder;
    brugwerk::test::ScopedEnvironment config("SALDO_CONFIG", folder.File("saldo.conf"));
    saldo::server::EmbeddedConnector connector;
    EXPECT_FALSE(connector.Installed());
    auto administration = connector.CreateAdministration();
    EXPECT_THAT([&] { administration->Open("DEMO", "demo", "demo"); },
                ThrowsMessage<saldo::Error>(testing::HasSubstr("De Saldo-server is niet geïnstalleerd")));
    brugwerk::test::WriteFile(folder.File("saldo.conf"), "administratie = sqlite3://db=%MAP%/%DBNAME%.db\n");
    EXPECT_FALSE(connector.Installed());
    brugwerk::test::WriteFile(folder.File("saldo.conf"), "systeem = sqlite3://db=%MAP%/s.db\n");
    EXPECT_TRUE(connector.Installed());
}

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
