/*
 * Checks free fields of table RELATIE through an organization record. SetUp defines four typed
 * fields before opening the administration. Each test then sets values through FreeFields, stores
 * them with Update and reads the raw columns back with Select. Text input is parsed into the
 * field's type, and field names match in any letter case. Values that don't fit, unknown fields
 * and bad definitions throw saldo::Error with the exact Dutch message checked here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/Catalogue.h"
#include "support/SaldoFixture.h"

namespace {

using brugwerk::test::SaldoFixture;
using saldo::Variant;
using saldo::server::Catalogue;
using saldo::server::FreeFieldType;
using testing::ThrowsMessage;

class FreeFieldTest : public testing::Test {
protected:
    // Fields are defined before Open. Branche allows 5 characters. The last true on Actief is what
    // shows as "J" in GEBRUIK_FACTUUROPD below.
    void SetUp() override {
        saldo.DefineFreeField("RELATIE", "Branche", FreeFieldType::Text, 5);
        saldo.DefineFreeField("RELATIE", "Omzet", FreeFieldType::Number);
        saldo.DefineFreeField("RELATIE", "Sinds", FreeFieldType::Date);
        saldo.DefineFreeField("RELATIE", "Actief", FreeFieldType::Boolean, 0, true);
        administration = saldo.Open();
        organization = saldo::CreateObject("TOrganization");
        organization->Attach(*administration);
        // The organization is not stored here; each test calls Update itself.
        organization->set("SearchName", Variant("VRIJ"));
    }

    SaldoFixture saldo;
    std::unique_ptr<saldo::Administration> administration;
    std::unique_ptr<saldo::BusinessObject> organization;
};

TEST_F(FreeFieldTest, ValuesAreStoredInTheirTypes) {
    saldo::FreeFields& fields = organization->FreeFields();
    // The lower-case "branche" still reaches Branche, because names match in any case.
    fields.SetValue("branche", Variant("Bouw"));
    // A decimal comma is parsed: "1250,75" is stored as 1250.75. Day-month-year "1-2-2024" becomes
    // 2024-02-01, and "ja" becomes "J".
    fields.SetValue("Omzet", Variant("1250,75"));
    fields.SetValue("Sinds", Variant("1-2-2024"));
    fields.SetValue("Actief", Variant("ja"));
    organization->Update();
    EXPECT_EQ(saldo.Select("SELECT VVBranche, VVOmzet, VVSinds, VVActief FROM RELATIE"),
              (std::vector<std::vector<std::string>>{{"Bouw", "1250.75", "2024-02-01", "J"}}));
    EXPECT_EQ(saldo.Select("SELECT NAAM, VELDTYPE, GEBRUIK_FACTUUROPD FROM VELDENDEFINITIES ORDER BY NAAM"),
              (std::vector<std::vector<std::string>>{
                  {"Actief", "JANEE", "J"}, {"Branche", "TEKST", "N"}, {"Omzet", "GETAL", "N"}, {"Sinds", "DATUM", "N"}}));

    auto again = saldo::CreateObject("TOrganization");
    again->Attach(*administration);
    // Key 1 is the only RELATIE row this test stored.
    again->Retrieve(Variant(std::int32_t{1}));
    EXPECT_EQ(again->FreeFields().Value("Omzet"), Variant(1250.75));
    EXPECT_EQ(again->FreeFields().Value("Sinds"), Variant(saldo::Date{45323}));
    // An empty value clears the field.
    again->FreeFields().SetValue("Branche", Variant(""));
    again->Update();
    // IS NULL yields "1", so a cleared field holds NULL, not an empty string.
    EXPECT_EQ(saldo.SelectOne("SELECT VVBranche IS NULL FROM RELATIE"), "1");
}

TEST_F(FreeFieldTest, ValuesThatDoNotFitAreRefused) {
    struct Case {
        std::string field;
        Variant value;
        std::string message;
    };
    // "Horeca" has 6 characters against a limit of 5. Thousands separators and impossible dates
    // such as 31-02 are refused. An unknown field is reported with its table.
    const std::vector<Case> cases = {
        {"Branche", Variant("Horeca"), "De waarde \"Horeca\" past niet in vrij veld Branche (ten hoogste 5 tekens)."},
        {"Omzet", Variant("12a"), "De waarde \"12a\" past niet in vrij veld Omzet (getal)."},
        {"Omzet", Variant("1.234,5"), "De waarde \"1.234,5\" past niet in vrij veld Omzet (getal)."},
        {"Sinds", Variant("31-02-2024"), "De waarde \"31-02-2024\" past niet in vrij veld Sinds (datum)."},
        {"Sinds", Variant("morgen"), "De waarde \"morgen\" past niet in vrij veld Sinds (datum)."},
        {"Actief", Variant("soms"), "De waarde \"soms\" past niet in vrij veld Actief (ja/nee)."},
        {"Onbekend", Variant("x"), "Vrij veld \"Onbekend\" bestaat niet in tabel RELATIE."},
    };
    for (const Case& c : cases) {
        // ThrowsMessage compares the whole message, not a part of it.
        EXPECT_THAT([&] { organization->FreeFields().SetValue(c.field, c.value); },
                    ThrowsMessage<saldo::Error>(c.message));
    }
    // Characters count, not bytes.
    EXPECT_NO_THROW(organization->FreeFields().SetValue("Branche", Variant("Café!")));
}

// Puts ", " only between items. For example, {"A","B"} gives "A, B" and an empty list gives "".
std::string Joined(const std::vector<std::string>& tables) {
    std::string joined;
    for (const std::string& table : tables) joined += (joined.empty() ? "" : ", ") + table;
    return joined;
}

TEST_F(FreeFieldTest, DefinitionsAreChecked) {
    // The tables that carry free fields are those the catalogue gives them.
    EXPECT_THAT(Catalogue::Instance().FreeFieldTables(), testing::IsSupersetOf({"RELATIE", "PERSOON", "REL_DEB"}));
    // The cases cover a name already defined, a name breaking the naming rule, and a table without
    // free fields. For the last, the message lists the allowed tables joined in the catalogue's
    // order.
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
        {{"RELATIE", "Branche"}, "Vrij veld Branche bestaat al in tabel RELATIE."},
        {{"RELATIE", "x; DROP TABLE RELATIE"},
         "Ongeldige naam voor een vrij veld: \"x; DROP TABLE RELATIE\". Gebruik een letter gevolgd door letters, "
         "cijfers of _ (ten hoogste 28 tekens)."},
        {{"LAND", "Extra"}, "Tabel LAND heeft geen vrije velden. Mogelijk: " + Joined(Catalogue::Instance().FreeFieldTables()) + "."},
    };
    for (const auto& [field, message] : cases) {
        EXPECT_THAT([&] { saldo.DefineFreeField(field.first, field.second, FreeFieldType::Text, 10); },
                    ThrowsMessage<saldo::Error>(message));
    }
}

}  // namespace
