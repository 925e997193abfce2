// Orders and purchase orders at the server: stored whole in one Update,
// numbered when no number is given, refused by Valid for what they refer to
// and for quantities they cannot take, removed by number; order lines carry
// the article free fields marked for invoice orders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/OrderData.h"
#include "support/SaldoFixture.h"

namespace {

using brugwerk::test::SaldoFixture;
using saldo::Variant;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Rows = std::vector<std::vector<std::string>>;

// Both article fields are defined before Open: Kleur is marked for invoice orders, Gewicht is not.
// Each test then starts with customers D1 (two contacts) and D2 (one), supplier C1, and articles
// A1 and A2.
class OrderTest : public testing::Test {
protected:
    OrderTest() {
        saldo.DefineFreeField("ARTIKEL", "Kleur", saldo::server::FreeFieldType::Text, 10, true);
        saldo.DefineFreeField("ARTIKEL", "Gewicht", saldo::server::FreeFieldType::Number, 0, false);
        administration = saldo.Open();
        brugwerk::test::AddCustomer(*administration, "D1", "Jansen BV", {"Piet Jansen", "Ria Jansen"});
        brugwerk::test::AddCustomer(*administration, "D2", "Smit", {"Karel Smit"});
        brugwerk::test::AddSupplier(*administration, "C1", "Groothandel", "USD", "FRANCO", "30");
        brugwerk::test::AddArticle(*administration, "A1", "Schroef");
        brugwerk::test::AddArticle(*administration, "A2", "Moer");
    }

    // The object is attached but not stored.
    std::unique_ptr<saldo::BusinessObject> New(const std::string& kind) {
        auto object = saldo::CreateObject(kind);
        object->Attach(*administration);
        return object;
    }

    // An empty number leaves OrderNumber unset, so a number is issued on Update. The customer is
    // retrieved at once, so an unknown customer throws here.
    std::unique_ptr<saldo::BusinessObject> Order(const std::string& number, const std::string& customer) {
        auto order = New("TOrder");
        if (!number.empty()) order->set("OrderNumber", Variant(number));
        order->Object("Customer").Retrieve(Variant(customer));
        return order;
    }

    // An empty article leaves Product unset, which makes a text-only line. The quantity is scaled
    // by 10000 into Currency: 2.5 becomes 25000, which reads back as "2.5".
    static saldo::BusinessObject& Line(saldo::BusinessObject& order, const std::string& article, double quantity) {
        saldo::BusinessObject& line = order.Lines("Lines").Add();
        if (!article.empty()) line.Object("Product").Retrieve(Variant(article), Variant(std::int32_t{0}));
        line.set("QuantityOrdered", Variant(saldo::Currency{static_cast<std::int64_t>(quantity * 10000)}));
        return line;
    }

    // Every purchase order built here names creditor C1.
    std::unique_ptr<saldo::BusinessObject> PurchaseOrder(const std::string& number) {
        auto order = New("TPurchaseOrder");
        if (!number.empty()) order->set("OrderNumber", Variant(number));
        order->set("CreditorNumber", Variant("C1"));
        return order;
    }

    SaldoFixture saldo;
    std::unique_ptr<saldo::Administration> administration;
};

TEST_F(OrderTest, AnOrderIsStoredWithItsLinesAndReadBack) {
    auto order = Order("O1", "D1");
    order->set("OrderType", Variant(std::int32_t{2}));
    order->set("OrderDate", Variant(saldo::Date{45322}));
    // Each list turns display text in any case into its stored code. The SELECT below shows "anna"
    // becoming ANNA, "ria jansen" becoming Ria Jansen and "eur" becoming EUR.
    order->set("HandledBy", Variant(order->List("HandledByList").CodeFor(Variant("anna"))));
    order->set("CustomerContact", Variant(order->List("CustomerContactList").CodeFor(Variant("ria jansen"))));
    order->set("Currency", Variant(order->List("CurrencyList").CodeFor(Variant("eur"))));
    saldo::BusinessObject& first = Line(*order, "A1", 2.5);
    first.set("VatCode", Variant(first.List("VatCodeList").Resolve(Variant("h"))));
    first.set("Warehouse", Variant(first.List("WarehouseList").CodeFor(Variant("hoofd"))));
    // With AutoPrice false the given Price is kept: 125000 is stored as 12.5. The second line
    // keeps PRIJS_AUTOMATISCH "J" and an empty price.
    first.set("AutoPrice", Variant(false));
    first.set("Price", Variant(saldo::Currency{125000}));
    first.FreeFields().SetValue("Kleur", Variant("rood"));
    // A text-only line with quantity 0 passes Valid. The same 0 on an article line is refused
    // below.
    Line(*order, "", 0).set("Description", Variant("Alleen tekst"));
    ASSERT_TRUE(order->Valid()) << order->ErrorText();
    order->Update();
    // One Update writes the order and both lines. VOLGNR follows the order in which lines were
    // added.
    EXPECT_EQ(saldo.Select("SELECT CDOPDRACHT, ORDERTYPE, CDDEBITEUR, CDMEDEWERKER, CONTACTPERSOON, CDVALUTA, "
                           "OPDRACHTDATUM FROM OPDRACHT"),
              (Rows{{"O1", "2", "D1", "ANNA", "Ria Jansen", "EUR", "2024-01-31"}}));
    EXPECT_EQ(saldo.Select("SELECT CDOPDRACHT, VOLGNR, CDARTIKEL, AANTAL_BESTELD, CDBTW, CDMAGAZIJN, PRIJS, "
                           "PRIJS_AUTOMATISCH, KORTING_AUTOMATISCH, OMSCHRIJVING, VVKleur FROM OPDRACHTREGEL ORDER BY VOLGNR"),
              (Rows{{"O1", "1", "A1", "2.5", "H", "HOOFD", "12.5", "N", "J", "", "rood"},
                    {"O1", "2", "", "0", "", "", "", "J", "J", "Alleen tekst", ""}}));

    auto again = New("TOrder");
    again->Retrieve(Variant("O1"));
    EXPECT_EQ(again->Object("Customer").Object("Organization").get("Name"), Variant("Jansen BV"));
    ASSERT_EQ(again->Lines("Lines").Count(), 2);
    EXPECT_EQ(again->Lines("Lines").Item(1).Object("Product").get("Description"), Variant("Schroef"));
    EXPECT_EQ(again->Lines("Lines").Item(1).FreeFields().Value("Kleur"), Variant("rood"));
}

TEST_F(OrderTest, NumbersAreIssuedWhenNoneIsGivenAndSkipGivenOnes) {
    // Order "2" is stored first, so the series issues 1 and then skips 2 to give 3. Purchase
    // orders count in their own series from 1. NUMMERREEKS keeps the last number of each series.
    Order("2", "D1")->Update();
    std::vector<std::string> issued;
    for (int i = 0; i < 2; ++i) {
        auto order = Order("", "D2");
        order->Update();
        issued.push_back(order->get("OrderNumber").AsText());
    }
    EXPECT_EQ(issued, (std::vector<std::string>{"1", "3"}));
    auto purchase = PurchaseOrder("");
    purchase->Update();
    EXPECT_EQ(purchase->get("OrderNumber"), Variant("1"));
    EXPECT_EQ(saldo.Select("SELECT CODE, LAATSTE FROM NUMMERREEKS ORDER BY CODE"),
              (Rows{{"INKOOPORDER", "1"}, {"OPDRACHT", "3"}}));
    // A number already used is refused, whoever issued it.
    EXPECT_EQ(Order("3", "D1")->ErrorText(), "Factuuropdracht met Opdrachtnummer 3 bestaat al.");
    EXPECT_EQ(PurchaseOrder("1")->ErrorText(), "Inkooporder met Inkoopordernummer 1 bestaat al.");
}

TEST_F(OrderTest, ValidRefusesWhatAnOrderCannotReferTo) {
    // Unknown references throw right away at Retrieve or CodeFor rather than waiting for Valid.
    EXPECT_THAT([&] { New("TOrder")->Object("Customer").Retrieve(Variant("D9")); },
                ThrowsMessage<saldo::Error>("Debiteur D9 bestaat niet."));
    EXPECT_THAT([&] { Line(*Order("O1", "D1"), "A9", 1); }, ThrowsMessage<saldo::Error>("Artikel A9 bestaat niet."));
    EXPECT_THAT([&] { New("TOrder")->List("CustomerContactList").CodeFor(Variant("Onbekend")); },
                ThrowsMessage<saldo::Error>("Contactpersoon \"Onbekend\" bestaat niet."));

    struct Case {
        std::string expected;
        std::function<std::unique_ptr<saldo::BusinessObject>()> make;
    };
    const std::vector<Case> cases = {
        {"Debiteur is verplicht.", [&] { return New("TOrder"); }},
        {"Opdrachtregel 1: Onbekende BTW-code \"XX\".",
         [&] {
             auto order = Order("O1", "D1");
             Line(*order, "A1", 1).set("VatCode", Variant("XX"));
             return order;
         }},
        {"Opdrachtregel 1: Onbekende eenheid \"DOZIJN\".",
         [&] {
             auto order = Order("O1", "D1");
             Line(*order, "A1", 1).set("Unit", Variant("DOZIJN"));
             return order;
         }},
        {"Opdrachtregel 2: Het aantal besteld van een artikelregel mag niet 0 zijn.",
         [&] {
             auto order = Order("O1", "D1");
             Line(*order, "", 0);
             Line(*order, "A2", 0);
             return order;
         }},
        {"Ongeldig opdrachttype 5 (2 verkooporder, 3 factuuropdracht, 4 dienstopdracht).",
         [&] {
             auto order = Order("O1", "D1");
             order->set("OrderType", Variant(std::int32_t{5}));
             return order;
         }},
        {"Contactpersoon Karel Smit hoort niet bij debiteur D1.",
         [&] {
             auto order = Order("O1", "D1");
             order->set("CustomerContact", Variant("Karel Smit"));
             return order;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto order = c.make();
        EXPECT_FALSE(order->Valid());
        EXPECT_EQ(order->ErrorText(), c.expected);
        // Each case must give the same text from ErrorText and from the error thrown by Update.
        EXPECT_THAT([&] { order->Update(); }, ThrowsMessage<saldo::Error>(c.expected));
    }
    // These counts show that a refused Update wrote neither an order nor a line.
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM OPDRACHT"), "0");
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM OPDRACHTREGEL"), "0");
}

TEST_F(OrderTest, AnOrderWithDeliveredGoodsCannotBeDeleted) {
    auto order = Order("O1", "D1");
    // 10000 is one unit delivered of the 3 ordered, which is enough to block deleting O1.
    Line(*order, "A1", 3).set("QuantityDelivered", Variant(saldo::Currency{10000}));
    order->Update();
    Order("O2", "D1")->Update();
    // Delete only marks the record for removal. For O1 the refusal appears in ErrorText and Update
    // throws. O2 has nothing delivered and is removed.
    for (const std::string number : {"O1", "O2"}) {
        auto stored = New("TOrder");
        stored->Retrieve(Variant(number));
        stored->Delete();
        if (number == "O1") {
            EXPECT_EQ(stored->ErrorText(), "Factuuropdracht O1 is al (deels) geleverd en kan niet verwijderd worden.");
            EXPECT_THAT([&] { stored->Update(); }, ThrowsMessage<saldo::Error>(HasSubstr("is al (deels) geleverd")));
        } else {
            EXPECT_TRUE(stored->Valid()) << stored->ErrorText();
            stored->Update();
        }
    }
    EXPECT_EQ(saldo.Select("SELECT CDOPDRACHT FROM OPDRACHT"), (Rows{{"O1"}}));
    // The one remaining line belongs to O1; O2 had no lines.
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM OPDRACHTREGEL"), "1");
    // The customer and the article of an order stay while it names them.
    auto customer = New("TCustomer");
    customer->Retrieve(Variant("D1"));
    customer->Delete();
    // The message is matched by this substring only.
    EXPECT_THAT([&] { customer->Update(); }, ThrowsMessage<saldo::Error>(HasSubstr("00383 EXE CDR")));
    auto article = New("TProduct");
    article->Retrieve(Variant("A1"));
    article->Delete();
    EXPECT_THAT([&] { article->Update(); }, ThrowsMessage<saldo::Error>(HasSubstr("tabel OPDRACHTREGEL")));
}

// An order line takes only article fields marked for invoice orders. The field's length of 10
// still applies, and names match in any case, as "kleur" shows.
TEST_F(OrderTest, OrderLinesTakeOnlyArticleFreeFieldsMarkedForInvoiceOrders) {
    auto order = Order("O1", "D1");
    saldo::BusinessObject& line = Line(*order, "A1", 1);
    EXPECT_THAT([&] { line.FreeFields().SetValue("Gewicht", Variant("2")); },
                ThrowsMessage<saldo::Error>("Vrij veld \"Gewicht\" van tabel ARTIKEL is niet voor factuuropdrachten bestemd."));
    EXPECT_THAT([&] { line.FreeFields().SetValue("Maat", Variant("2")); },
                ThrowsMessage<saldo::Error>("Vrij veld \"Maat\" bestaat niet in tabel ARTIKEL."));
    EXPECT_THAT([&] { line.FreeFields().SetValue("kleur", Variant("veel te lang voor tien")); },
                ThrowsMessage<saldo::Error>(HasSubstr("past niet in vrij veld Kleur")));
    // The copy is a column of the lines' own table; the article keeps both.
    EXPECT_EQ(saldo.Select("SELECT NAAM, GEBRUIK_FACTUUROPD FROM VELDENDEFINITIES ORDER BY NAAM"),
              (Rows{{"Gewicht", "N"}, {"Kleur", "J"}}));
    // ARTIKEL has both columns, but OPDRACHTREGEL has only VVKleur, so selecting VVGewicht from it
    // throws.
    EXPECT_NO_THROW(saldo.Select("SELECT VVKleur, VVGewicht FROM ARTIKEL"));
    EXPECT_NO_THROW(saldo.Select("SELECT VVKleur FROM OPDRACHTREGEL"));
    EXPECT_ANY_THROW(saldo.Select("SELECT VVGewicht FROM OPDRACHTREGEL"));
    // A field marked later, on an administration already open, reaches the
    // lines once the administration is opened again.
    saldo.DefineFreeField("ARTIKEL", "Maat", saldo::server::FreeFieldType::Text, 5, true);
    // `administration` still holds the old definitions, so the order is attached to a newly opened
    // one.
    auto reopened = saldo.Open();
    auto later = saldo::CreateObject("TOrder");
    later->Attach(*reopened);
    later->Object("Customer").Retrieve(Variant("D2"));
    // The line has no article and no quantity set; it only carries Maat.
    later->Lines("Lines").Add().FreeFields().SetValue("Maat", Variant("XL"));
    later->Update();
    // This is the only order line stored in this test, so one row is expected.
    EXPECT_EQ(saldo.Select("SELECT VVMaat FROM OPDRACHTREGEL"), (Rows{{"XL"}}));
}

TEST_F(OrderTest, APurchaseOrderRefusesUnknownCodesArticlesAndQuantitiesItCannotTake) {
    // Setters on a purchase order check codes at once and throw. ErrorText is worked out again
    // after each set and reports the remaining problem: a missing quantity, then -10000 (that is
    // -1), then an unknown warehouse.
    auto order = PurchaseOrder("P1");
    EXPECT_THAT([&] { order->set("CreditorNumber", Variant("C9")); }, ThrowsMessage<saldo::Error>("Crediteur C9 bestaat niet."));
    EXPECT_THAT([&] { order->set("Currency", Variant("XYZ")); }, ThrowsMessage<saldo::Error>("Onbekende valutacode \"XYZ\"."));
    EXPECT_THAT([&] { order->set("PaymentCondition", Variant("60")); },
                ThrowsMessage<saldo::Error>("Onbekende betalingsconditie \"60\"."));
    saldo::BusinessObject& line = order->Lines("Lines").Add();
    EXPECT_THAT([&] { line.set("ArticleNumber", Variant("A9")); }, ThrowsMessage<saldo::Error>("Artikel A9 bestaat niet."));
    line.set("ArticleNumber", Variant("A1"));
    EXPECT_EQ(order->ErrorText(), "Inkooporderregel 1: Het aantal van een artikelregel moet groter dan 0 zijn.");
    line.set("Quantity", Variant(saldo::Currency{-10000}));
    EXPECT_EQ(order->ErrorText(), "Inkooporderregel 1: Het aantal mag niet negatief zijn.");
    // 40000 is stored as 4, as AANTAL shows below.
    line.set("Quantity", Variant(saldo::Currency{40000}));
    line.set("WarehouseCode", Variant("ZOLDER"));
    EXPECT_EQ(order->ErrorText(), "Inkooporderregel 1: Onbekende magazijn \"ZOLDER\".");
    line.set("WarehouseCode", Variant("hoofd"));
    // Lower-case codes are accepted and stored in upper case, as USD and HOOFD below show.
    order->set("Currency", Variant("usd"));
    // A description-only line stores no article, quantity or warehouse.
    order->Lines("Lines").Add().set("Description", Variant("Vracht"));
    ASSERT_TRUE(order->Valid()) << order->ErrorText();
    order->Update();
    EXPECT_EQ(saldo.Select("SELECT CDINKOOPORDER, CDCREDITEUR, CDVALUTA FROM INKOOPORDER"), (Rows{{"P1", "C1", "USD"}}));
    EXPECT_EQ(saldo.Select("SELECT VOLGNR, CDARTIKEL, AANTAL, CDMAGAZIJN, OMSCHRIJVING FROM INKOOPORDERREGEL ORDER BY VOLGNR"),
              (Rows{{"1", "A1", "4", "HOOFD", ""}, {"2", "", "", "", "Vracht"}}));
    // A missing number is not an error because one is issued on Update; a missing creditor is.
    EXPECT_EQ(PurchaseOrder("")->ErrorText(), "");
    EXPECT_EQ(New("TPurchaseOrder")->ErrorText(), "Crediteurnummer is verplicht.");
}

TEST_F(OrderTest, PurchaseOrdersAreRemovedByNumberThroughTheAdministration) {
    auto order = PurchaseOrder("P1");
    order->Lines("Lines").Add().set("Description", Variant("Eerste"));
    order->Update();
    PurchaseOrder("P2")->Update();
    // The administration's collection removes a record by its number. Removing P1 also removes its
    // line, and removing it a second time throws.
    saldo::RecordCollection& orders = administration->Collection("PurchaseOrders");
    EXPECT_EQ(orders.Count(), 2);
    orders.Remove(Variant("P1"));
    EXPECT_EQ(saldo.Select("SELECT CDINKOOPORDER FROM INKOOPORDER"), (Rows{{"P2"}}));
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM INKOOPORDERREGEL"), "0");
    EXPECT_THAT([&] { orders.Remove(Variant("P1")); }, ThrowsMessage<saldo::Error>("Inkooporder P1 bestaat niet."));
    // The creditor of a purchase order stays while the order names it.
    auto supplier = New("TSupplier");
    supplier->Retrieve(Variant("C1"));
    supplier->Delete();
    // C1 cannot be deleted while P2 still names it.
    EXPECT_THAT([&] { supplier->Update(); }, ThrowsMessage<saldo::Error>(HasSubstr("wordt nog gebruikt in tabel INKOOPORDER")));
}

}  // namespace
