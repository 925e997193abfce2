/*
 * Tests the organisation business objects against a database opened by the fixture. Each test
 * builds objects with CreateObject, attaches them to that administration and sets named properties
 * as Variant values. It then checks Valid and ErrorText, and also the raw RELATIE, PERSOON and
 * REL_DEB rows that the fixture reads back with SQL. Nothing reaches the tables until Update;
 * Delete only marks an object, and the following Update removes it. Error texts are Dutch and are
 * compared word for word, so a changed message breaks these tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SaldoFixture.h"

namespace {

using brugwerk::test::SaldoFixture;
using saldo::Variant;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Rows = std::vector<std::vector<std::string>>;

class OrganizationTest : public testing::Test {
protected:
    // Every object must be attached to the fixture's administration before use; kind defaults to
    // an organisation, and the tests pass "TCustomer" for debtors.
    std::unique_ptr<saldo::BusinessObject> NewObject(const std::string& kind = "TOrganization") {
        auto object = saldo::CreateObject(kind);
        object->Attach(*administration);
        return object;
    }

    // Sets only SearchName, the one field ValidSaysInDutchWhatIsWrong shows to be required. Update
    // has already run, so the returned object carries its assigned OrganizationNumber.
    std::unique_ptr<saldo::BusinessObject> Add(const std::string& searchName) {
        auto organization = NewObject();
        organization->set("SearchName", Variant(searchName));
        organization->Update();
        return organization;
    }

    // Members are built in declaration order, and administration's initializer calls saldo.Open(),
    // so saldo must stay declared first; administration is also destroyed before saldo.
    SaldoFixture saldo;
    std::unique_ptr<saldo::Administration> administration = saldo.Open();
};

TEST_F(OrganizationTest, AddRetrieveChangeAndDeleteAreWhatTheDatabaseHolds) {
    auto organization = NewObject();
    organization->set("SearchName", Variant("JANSEN"));
    organization->set("Name", Variant("Jansen & Zn. BV"));
    organization->set("City", Variant("Zwolle"));
    // Resolve turns the lower-case "nl" into the stored code, which the row check below reads back
    // as "NL".
    organization->set("Country", Variant(organization->List("CountryList").Resolve(Variant("nl"))));
    organization->set("Language", Variant(organization->List("LanguageList").Resolve(Variant("DE"))));
    // The serial date value is checked below as ISO text in KVKDATUM and read back unchanged by
    // Retrieve.
    organization->set("ChamberOfCommerceDate", Variant(saldo::Date{45322}));
    ASSERT_TRUE(organization->Valid()) << organization->ErrorText();
    organization->Update();
    // The first organisation in an empty table gets number 1.
    EXPECT_EQ(organization->get("OrganizationNumber"), Variant(std::int32_t{1}));
    // POSTCODE was never set, so its column comes back as an empty string in the fixture's rows.
    EXPECT_EQ(saldo.Select("SELECT CDRELATIE, ZOEKNAAM, NAAM, PLAATS, CDLAND, CDTAAL, KVKDATUM, POSTCODE FROM RELATIE"),
              (Rows{{"1", "JANSEN", "Jansen & Zn. BV", "Zwolle", "NL", "DE", "2024-01-31", ""}}));

    auto again = NewObject();
    again->Retrieve(Variant(std::int32_t{1}));
    EXPECT_EQ(again->get("Name"), Variant("Jansen & Zn. BV"));
    EXPECT_EQ(again->get("ChamberOfCommerceDate"), Variant(saldo::Date{45322}));
    EXPECT_EQ(again->List("CountryList").CodeFor(again->get("Country")), "NL");
    again->set("Name", Variant("Jansen BV"));
    // Setting City to an empty string stores NULL, which is why the query tests PLAATS IS NULL and
    // expects "1".
    again->set("City", Variant(""));
    again->Update();
    EXPECT_EQ(saldo.Select("SELECT NAAM, PLAATS IS NULL FROM RELATIE WHERE CDRELATIE = 1"), (Rows{{"Jansen BV", "1"}}));

    // Delete alone leaves the row in place; the following Update removes it, and the count drops
    // to zero.
    again->Delete();
    again->Update();
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM RELATIE"), "0");
}

// Automatic numbers continue from the highest number present: 1 is assigned, 10 is chosen as text,
// and the next automatic one is 11, not 2.
TEST_F(OrganizationTest, NumbersAreAssignedOrTakenAndNeverTwice) {
    EXPECT_EQ(Add("A")->get("OrganizationNumber").AsInteger(), 1);
    auto chosen = NewObject();
    chosen->set("OrganizationNumber", Variant("10"));
    chosen->set("SearchName", Variant("B"));
    chosen->Update();
    EXPECT_EQ(Add("C")->get("OrganizationNumber").AsInteger(), 11);

    auto duplicate = NewObject();
    duplicate->set("OrganizationNumber", Variant(std::int32_t{10}));
    duplicate->set("SearchName", Variant("D"));
    // The duplicate check runs in Valid, before any write, and Update then throws the same text;
    // the row check below proves nothing was added.
    EXPECT_FALSE(duplicate->Valid());
    EXPECT_EQ(duplicate->ErrorText(), "Relatie met Organisatienummer 10 bestaat al.");
    EXPECT_THAT([&] { duplicate->Update(); }, ThrowsMessage<saldo::Error>("Relatie met Organisatienummer 10 bestaat al."));
    EXPECT_EQ(saldo.Select("SELECT CDRELATIE, ZOEKNAAM FROM RELATIE ORDER BY CDRELATIE"),
              (Rows{{"1", "A"}, {"10", "B"}, {"11", "C"}}));

    auto existing = NewObject();
    // Exists takes the number as text. Non-numeric text such as "tien" gives false rather than
    // throwing.
    EXPECT_TRUE(existing->Exists(Variant("10")));
    EXPECT_FALSE(existing->Exists(Variant("12")));
    EXPECT_FALSE(existing->Exists(Variant("tien")));
    EXPECT_THAT([&] { existing->Retrieve(Variant(std::int32_t{99})); },
                ThrowsMessage<saldo::Error>("Relatie 99 bestaat niet."));
    existing->Retrieve(Variant(std::int32_t{10}));
    // Changing the number of a retrieved object is reported through ErrorText straight away,
    // without calling Valid.
    existing->set("OrganizationNumber", Variant(std::int32_t{12}));
    EXPECT_EQ(existing->ErrorText(), "Organisatienummer van een bestaande relatie kan niet gewijzigd worden.");
}

TEST_F(OrganizationTest, ValidSaysInDutchWhatIsWrong) {
    auto organization = NewObject();
    organization->set("Name", Variant(std::string(101, 'x')));
    organization->set("Country", Variant("XX"));
    EXPECT_FALSE(organization->Valid());
    // All problems are joined into one text, in the order name, search name, country. 101
    // characters is one over the limit of 100.
    EXPECT_EQ(organization->ErrorText(),
              "Naam is te lang (ten hoogste 100 tekens). Zoeknaam is verplicht. Onbekende landcode \"XX\".");
    EXPECT_THAT([&] { organization->Update(); }, ThrowsMessage<saldo::Error>(HasSubstr("Zoeknaam is verplicht.")));
    // The failed Update wrote nothing.
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM RELATIE"), "0");
    // Characters count, not bytes.
    organization->set("Name", Variant("é" + std::string(99, 'x')));
    organization->set("SearchName", Variant("E"));
    // Lower-case "be" passes validation and is stored upper-case.
    organization->set("Country", Variant("be"));
    EXPECT_TRUE(organization->Valid()) << organization->ErrorText();
    organization->Update();
    EXPECT_EQ(saldo.SelectOne("SELECT CDLAND FROM RELATIE"), "BE");
}

TEST_F(OrganizationTest, CodeListsResolveKnownCodesOnly) {
    auto organization = NewObject();
    // Resolve returns the code in upper case, as stored.
    EXPECT_EQ(organization->List("LanguageList").Resolve(Variant("fr")), "FR");
    EXPECT_THAT([&] { organization->List("CountryList").Resolve(Variant("XX")); },
                ThrowsMessage<saldo::Error>("Onbekende landcode \"XX\"."));
    EXPECT_THAT([&] { organization->List("LanguageList").CodeFor(Variant("")); },
                ThrowsMessage<saldo::Error>("Onbekende taalcode \"\"."));
}

TEST_F(OrganizationTest, UnknownNamesNameTheKindAndTheName) {
    auto organization = NewObject();
    // Each message names the object kind and the exact name asked for. Lookups are case-sensitive
    // ("name" fails while "Name" works), and a line added to Persons reports itself as TPerson.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { organization->get("Naam"); }, "TOrganization kent geen eigenschap \"Naam\"."},
        {[&] { organization->set("name", Variant("x")); }, "TOrganization kent geen eigenschap \"name\"."},
        {[&] { organization->List("CountyList"); }, "TOrganization kent geen codelijst \"CountyList\"."},
        {[&] { organization->Object("Customer"); }, "TOrganization kent geen object \"Customer\"."},
        {[&] { organization->Lines("People"); }, "TOrganization kent geen regelverzameling \"People\"."},
        {[&] { organization->Call("Merge", {}); }, "TOrganization kent geen methode \"Merge\"."},
        {[&] { organization->Lines("Persons").Add().get("Surname"); }, "TPerson kent geen eigenschap \"Surname\"."},
        {[&] { organization->set("VatVerificationDate", Variant("31-01-2024")); },
         "Ongeldige waarde voor BTW-verificatiedatum: De waarde \"31-01-2024\" is geen datum (jjjj-mm-dd)."},
    };
    // Every call must throw saldo::Error with exactly the paired text.
    for (const auto& [call, message] : cases) EXPECT_THAT(call, ThrowsMessage<saldo::Error>(message));
}

TEST_F(OrganizationTest, AnOrganisationWithADebtorIsNotDeleted) {
    // Setting fields through Object("Organization") lets one customer Update save the organisation
    // as well.
    auto customer = NewObject("TCustomer");
    customer->set("DebtorNumber", Variant("D001"));
    saldo::BusinessObject& organization = customer->Object("Organization");
    organization.set("SearchName", Variant("KLANT"));
    customer->Update();
    const std::string number = saldo.SelectOne("SELECT CDRELATIE FROM REL_DEB WHERE CDDEBITEUR = 'D001'");
    // The organisation object receives the number that REL_DEB links it to.
    EXPECT_EQ(organization.get("OrganizationNumber").AsText(), number);

    auto doomed = NewObject();
    doomed->Retrieve(Variant(std::int32_t{1}));
    doomed->Delete();
    // The database's dependent-row error from REL_DEB is passed on in the exception text, and the
    // organisation row survives.
    EXPECT_THAT([&] { doomed->Update(); },
                ThrowsMessage<saldo::Error>(HasSubstr("00383 EXE CDR Cannot delete row until all the dependent rows are deleted")));
    EXPECT_EQ(saldo.SelectOne("SELECT ZOEKNAAM FROM RELATIE WHERE CDRELATIE = 1"), "KLANT");

    auto again = NewObject("TCustomer");
    again->Retrieve(Variant("D001"));
    EXPECT_EQ(again->Object("Organization").get("SearchName"), Variant("KLANT"));
    // Retrieving the debtor still works after the refused delete, with its status read back as 2.
    EXPECT_EQ(again->get("Status"), Variant(std::int32_t{2}));
}

TEST_F(OrganizationTest, AFailingUpdateLeavesNothingBehind) {
    // This trigger makes every insert into REL_DEB fail, so the debtor write fails after the
    // organisation and person have been sent.
    saldo.Execute("CREATE TRIGGER WEIGER BEFORE INSERT ON REL_DEB BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
    auto customer = NewObject("TCustomer");
    customer->set("DebtorNumber", Variant("D002"));
    customer->Object("Organization").set("SearchName", Variant("NIEUW"));
    customer->Object("Organization").Lines("Persons").Add().set("Name", Variant("Piet"));
    EXPECT_THAT([&] { customer->Update(); },
                ThrowsMessage<saldo::Error>("De debiteur kan niet opgeslagen worden: geweigerd"));
    // The whole Update is undone: no organisation row and no person row remain.
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM RELATIE"), "0");
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM PERSOON"), "0");
    // The failed Update does not leave an assigned number on the object, so the retry below
    // inserts afresh.
    EXPECT_TRUE(customer->Object("Organization").get("OrganizationNumber").IsEmpty());

    saldo.Execute("DROP TRIGGER WEIGER");
    // The same in-memory object, now without the trigger, saves the debtor, organisation and
    // person together.
    customer->Update();
    EXPECT_EQ(saldo.Select("SELECT D.CDDEBITEUR, R.ZOEKNAAM, P.NAAM FROM REL_DEB D JOIN RELATIE R ON R.CDRELATIE = "
                           "D.CDRELATIE JOIN PERSOON P ON P.CDRELATIE = R.CDRELATIE"),
              (Rows{{"D002", "NIEUW", "Piet"}}));
}

TEST_F(OrganizationTest, PersonsAreLinesOfTheirOrganisation) {
    auto organization = NewObject();
    organization->set("SearchName", Variant("PERSONEN"));
    saldo::LineCollection& persons = organization->Lines("Persons");
    saldo::BusinessObject& first = persons.Add();
    first.set("Name", Variant("Jansen"));
    first.set("Gender", Variant(std::int32_t{3}));
    saldo::BusinessObject& second = persons.Add();
    second.set("PersonNumber", Variant("7"));
    second.set("Function", Variant("dir"));
    // Person numbers are assigned per organisation: the first line had none and gets 8, one above
    // the 7 chosen for the second line.
    organization->Update();
    EXPECT_EQ(first.get("PersonNumber"), Variant("8"));
    // VOLGNR follows line order. An unset gender stores 1, the function code "dir" is stored as
    // "DIR", and VOORKEUR defaults to "N".
    EXPECT_EQ(saldo.Select("SELECT VOLGNR, PERSOONNR, NAAM, GESLACHT, CDFUNCTIE, VOORKEUR FROM PERSOON ORDER BY VOLGNR"),
              (Rows{{"1", "8", "Jansen", "3", "", "N"}, {"2", "7", "", "1", "DIR", "N"}}));

    auto again = NewObject();
    again->Retrieve(Variant(std::int32_t{1}));
    saldo::LineCollection& stored = again->Lines("Persons");
    ASSERT_EQ(stored.Count(), 2);
    // Lines are indexed from 1.
    EXPECT_EQ(stored.Item(2).get("PersonNumber"), Variant("7"));
    // Delete removes the line from Count at once, so Item(1) is now the former second line.
    stored.Item(1).Delete();
    ASSERT_EQ(stored.Count(), 1);
    stored.Item(1).set("Preferred", Variant(true));
    saldo::BusinessObject& added = stored.Add();
    added.set("PersonNumber", Variant("7"));
    // A duplicate person number across lines shows in ErrorText before any Update.
    EXPECT_EQ(again->ErrorText(), "Persoonnummer 7 komt meer dan eens voor.");
    added.set("PersonNumber", Variant("9"));
    added.set("Title", Variant("XX"));
    // Errors in a line carry the line's position as a prefix.
    EXPECT_EQ(again->ErrorText(), "Contactpersoon 2: Onbekende titel \"XX\".");
    added.set("Title", Variant("dr"));
    again->Update();
    // The kept line keeps VOLGNR 2 rather than being renumbered, and the new line gets 3. Setting
    // Preferred to true is stored as "J".
    EXPECT_EQ(saldo.Select("SELECT VOLGNR, PERSOONNR, VOORKEUR, CDTITEL FROM PERSOON ORDER BY VOLGNR"),
              (Rows{{"2", "7", "J", ""}, {"3", "9", "N", "DR"}}));
    // Out-of-range indexes throw and report the current count.
    EXPECT_THAT([&] { stored.Item(3); }, ThrowsMessage<saldo::Error>("Regel 3 bestaat niet; er zijn 2 regels."));

    // Deleting the organisation takes its persons along.
    again->Delete();
    // Update carries out the marked delete.
    again->Update();
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM PERSOON"), "0");
}

}  // namespace
