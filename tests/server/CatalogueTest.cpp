// The catalogue's means of expression, on a small catalogue of its own (a
// workshop: makers, widgets with two-part keys, parts that refer to makers
// and carry notes, boxes that hold the same kind of parts, offers reached
// from the administration through a filter), and its refusals of bad
// declarations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "server/Declare.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/RecordObject.h"
#include "server/storage/Schema.h"
#include "support/SaldoFixture.h"

namespace {

using namespace saldo::server;
using namespace saldo::server::declare;
using brugwerk::test::SaldoFixture;
using saldo::Variant;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Rows = std::vector<std::vector<std::string>>;

// Builds a sound family of kinds for the tests. A code table KLEUR has an extra Factor column, and
// there are makers, widgets keyed by Code and Variant, parts as lines with notes as their own
// lines, and auto-numbered boxes and offers. It also has a table-less filter over offers and a
// table-less counter with methods. The declaration test below breaks one thing of a fresh copy at
// a time.
KindFamily Workshop() {
    KindFamily family;
    // Each demonstration row holds a code, a description and one value per extra property, three
    // in all. BLAUW leaves Factor empty.
    family.CodeTables = {{"KLEUR", "kleur", {Double("Factor", "FACTOR", "Factor")}, {{"ROOD", "Rood", "1.5"}, {"BLAUW", "Blauw", ""}}}};

    KindDecl maker;
    maker.Name = "TMaker";
    maker.Caption = "maker";
    maker.Table = "MAKER";
    maker.Key = "MakerNumber";
    maker.Properties = {Required(Text("MakerNumber", "CDMAKER", 10, "Makernummer")), Text("Name", "NAAM", 40, "Naam")};

    KindDecl widget;
    widget.Name = "TWidget";
    widget.Caption = "werkstuk";
    widget.Table = "WERKSTUK";
    // Code and Variant form a two-part key. Variant defaults to 0, so Retrieve with the code alone
    // finds variant 0.
    widget.Key = "Code";
    widget.SecondKey = "Variant";
    widget.FreeFields = true;
    widget.Properties = {
        Required(Text("Code", "CDWERKSTUK", 10, "Code")),
        WithDefault(Integer("Variant", "VARIANT", "Variant"), "0"),
        Required(Text("Name", "NAAM", 40, "Naam")),
        Code("Colour", "CDKLEUR", "KLEUR", "Kleur"),
        Amount("Price", "PRIJS", "Prijs"),
        Double("Weight", "GEWICHT", "Gewicht"),
        Date("Made", "GEMAAKT", "Gemaakt"),
        Boolean("Active", "ACTIEF", "Actief"),
        References(Text("DesignerNumber", "CDONTWERPER", 10, "Ontwerper"), "TMaker"),
        Text("Note", "", 40, "Notitie"),
    };
    // ColourList resolves input such as "rood" to the code ROOD of Colour's code table.
    widget.CodeLists = {{"ColourList", "Colour"}};
    // This optional maker is held in CDHOOFDMAKER and may be absent.
    widget.SubObjects = {Referenced("Maker", "TMaker", "CDHOOFDMAKER", Link::Optional)};
    // Parts are stored in WERKSTUKDEEL under the widget's code in CDWERKSTUK and numbered in
    // VOLGNR.
    widget.Collections = {{"Parts", "TPart", "CDWERKSTUK", "VOLGNR", "WERKSTUKDEEL"}};
    // MainPart is the line of Parts whose yes/no property Main is set; without such a line there
    // is none.
    widget.Selections = {{"MainPart", "Parts", "Main"}};
    // The hook adds its message with the given prefix. An empty price passes, and Currency counts
    // ten-thousandths, so 123456 is stored as 12.3456.
    widget.Hooks.Check = [](RecordObject& object, std::vector<std::string>& errors, const std::string& prefix) {
        const Variant price = object.get("Price");
        if (!price.IsEmpty() && price.AsCurrency().TenThousandths < 0) errors.push_back(prefix + "Prijs mag niet negatief zijn.");
    };

    KindDecl part;
    part.Name = "TPart";
    part.Caption = "onderdeel";
    part.Table = "ONDERDEEL";
    // A line kind has no key of its own; it is numbered within its parent's collection.
    part.Line = true;
    part.FreeFields = true;
    part.Properties = {Text("Name", "NAAM", 40, "Naam"), Double("Quantity", "AANTAL", "Aantal"), Boolean("Main", "HOOFD", "Hoofdonderdeel")};
    // Every part needs a maker, checked before storing as "Maker is verplicht".
    part.SubObjects = {Referenced("Maker", "TMaker", "CDMAKER", Link::Required)};
    // A part's notes also carry the part's own line number in DEELNR, next to the widget's code
    // and their own VOLGNR.
    part.Collections = {{"Notes", "TNote", "CDWERKSTUK", "VOLGNR", "DEELNOTITIE", "DEELNR"}};

    KindDecl note;
    note.Name = "TNote";
    note.Caption = "notitie";
    note.Table = "NOTITIE";
    note.Line = true;
    note.Properties = {Text("Text", "TEKST", 80, "Tekst")};

    KindDecl box;
    box.Name = "TBox";
    box.Caption = "doos";
    box.Table = "DOOS";
    box.Key = "Number";
    // AutoNumber requires an integer key; the first box gets number 1.
    box.AutoNumber = true;
    box.Properties = {Integer("Number", "NRDOOS", "Doosnummer"), Text("Label", "ETIKET", 40, "Etiket")};
    // The same TPart kind is stored for boxes in DOOSDEEL under NRDOOS, apart from the widget
    // parts.
    box.Collections = {{"Parts", "TPart", "NRDOOS", "VOLGNR", "DOOSDEEL"}};

    KindDecl offer;
    offer.Name = "TOffer";
    offer.Caption = "aanbieding";
    offer.Table = "AANBIEDING";
    offer.Key = "Id";
    offer.AutoNumber = true;
    offer.Properties = {Integer("Id", "ID", "Nummer"), Text("WidgetCode", "CDWERKSTUK", 10, "Werkstuk"),
                        Text("Colour", "CDKLEUR", 10, "Kleur"), Date("From", "VANAF", "Vanaf"), Date("Until", "TOT", "Tot"),
                        Amount("Price", "PRIJS", "Prijs")};

    // A filter without a table. Key properties match equal column values, and when left empty they
    // match only records without a value. DateFrom keeps offers whose TOT is empty or at least
    // that date, and DateTo keeps those whose VANAF is empty or at most that date.
    KindDecl filter;
    filter.Name = "TOfferFilter";
    filter.Caption = "filter";
    filter.Properties = {Integer("FilterKind", "", "Soort"), Compared(Text("WidgetCode", "CDWERKSTUK", 10, "Werkstuk"), FilterComparison::Key),
                         Compared(Text("Colour", "CDKLEUR", 10, "Kleur"), FilterComparison::Key),
                         Compared(Date("DateFrom", "TOT", "Vanaf"), FilterComparison::NullOrAtLeast),
                         Compared(Date("DateTo", "VANAF", "Tot"), FilterComparison::NullOrAtMost)};

    KindDecl counter;
    counter.Name = "TCounter";
    counter.Caption = "teller";
    counter.Properties = {Integer("Start", "", "Begin")};
    // arguments.at(0) throws when no argument is passed; 21 gives 42.
    counter.Methods["Twice"] = [](RecordObject&, const std::vector<Variant>& arguments) {
        return Variant(arguments.at(0).AsInteger() * 2);
    };
    counter.ObjectMethods["NewMaker"] = [](RecordObject& object, const std::vector<Variant>&) -> saldo::BusinessObject& {
        // The new maker is created with the counter as its second argument and given to Keep. The
        // reference Keep returns is handed to the caller, who fills and stores it.
        return object.Keep(std::make_unique<RecordObject>(object.Declaration().Owner->RequireKind("TMaker"), &object));
    };

    family.Kinds = {maker, widget, part, note, box, offer, filter, counter};
    // Offers is a collection on the administration itself, of TOffer records narrowed by a
    // TOfferFilter.
    family.AdministrationCollections = {{"Offers", "TOffer", "TOfferFilter", true}};
    return family;
}

// Members are built in declaration order: saldo, then catalogue, then server. So the
// administration and catalogue exist before the constructor body opens the server.
class CatalogueTest : public testing::Test {
protected:
    // The catalogue is set before Open. Demonstration codes and makers M1 and M2 are in place
    // before any test body runs.
    CatalogueTest() {
        server.UseCatalogue(catalogue);
        server.Open(saldo.Administration(), saldo.User(), saldo.Password());
        FillDemonstrationCodes(server.Connection(), catalogue);
        AddMaker("M1", "Eerste maker");
        AddMaker("M2", "Tweede maker");
    }

    // Every object made here is attached to the fixture's server, so references are checked as
    // soon as they are set.
    std::unique_ptr<RecordObject> New(const std::string& kind) {
        auto object = std::make_unique<RecordObject>(catalogue.RequireKind(kind));
        object->Attach(server);
        return object;
    }

    void AddMaker(const std::string& number, const std::string& name) {
        auto maker = New("TMaker");
        maker->set("MakerNumber", Variant(number));
        maker->set("Name", Variant(name));
        maker->Update();
    }

    // The widget is returned unsaved, so a test can still add lines or check errors before calling
    // Update.
    std::unique_ptr<RecordObject> Widget(const std::string& code, int variant, const std::string& name) {
        auto widget = New("TWidget");
        widget->set("Code", Variant(code));
        widget->set("Variant", Variant(std::int32_t{variant}));
        widget->set("Name", Variant(name));
        return widget;
    }

    // An empty maker leaves the part's required maker unset, which makes its owner invalid.
    static saldo::BusinessObject& AddPart(saldo::BusinessObject& owner, const std::string& name, const std::string& maker) {
        saldo::BusinessObject& part = owner.Lines("Parts").Add();
        part.set("Name", Variant(name));
        if (!maker.empty()) part.Object("Maker").Retrieve(Variant(maker));
        return part;
    }

    SaldoFixture saldo;
    Catalogue catalogue{{Workshop()}};
    ServerAdministration server;
};

// With both key parts set, W1/1 is found and W1/2 is not. Building a second W1/1 already reports a
// duplicate in ErrorText, and nothing more is stored.
TEST_F(CatalogueTest, KeysOfTwoPartsAreRetrievedAndTestedWithBothParts) {
    Widget("W1", 0, "Gewoon")->Update();
    Widget("W1", 1, "Anders")->Update();
    auto found = New("TWidget");
    found->Retrieve(Variant("W1"));
    EXPECT_EQ(found->get("Name"), Variant("Gewoon"));
    found->Retrieve(Variant("W1"), Variant(std::int32_t{1}));
    EXPECT_EQ(found->get("Name"), Variant("Anders"));
    EXPECT_THAT([&] { found->Retrieve(Variant("W1"), Variant(std::int32_t{2})); },
                ThrowsMessage<saldo::Error>("Werkstuk W1 bestaat niet."));
    EXPECT_TRUE(New("TWidget")->Exists(Variant("W1")));
    EXPECT_FALSE(New("TWidget")->Exists(Variant("W2")));
    auto twice = Widget("W1", 1, "Dubbel");
    EXPECT_EQ(twice->ErrorText(), "Werkstuk met Code W1 bestaat al.");
    EXPECT_EQ(saldo.Select("SELECT CDWERKSTUK, VARIANT, NAAM FROM WERKSTUK ORDER BY VARIANT"),
              (Rows{{"W1", "0", "Gewoon"}, {"W1", "1", "Anders"}}));
}

// Date 45322.5 is stored as 2024-01-31 12:00:00, true as "J", and the price 123456 as 12.3456.
// Each reads back to its original value.
TEST_F(CatalogueTest, EveryPropertyTypeIsStoredAndReadBack) {
    auto widget = Widget("W1", 0, "Alles");
    widget->set("Colour", Variant(widget->List("ColourList").Resolve(Variant("rood"))));
    widget->set("Price", Variant(saldo::Currency{123456}));
    widget->set("Weight", Variant(2.5));
    widget->set("Made", Variant(saldo::Date{45322.5}));
    widget->set("Active", Variant(true));
    widget->set("DesignerNumber", Variant("M2"));
    widget->set("Note", Variant("alleen in het object"));
    widget->Update();
    EXPECT_EQ(saldo.Select("SELECT CDKLEUR, PRIJS, GEWICHT, GEMAAKT, ACTIEF, CDONTWERPER FROM WERKSTUK"),
              (Rows{{"ROOD", "12.3456", "2.5", "2024-01-31 12:00:00", "J", "M2"}}));
    // Factor 1.5 comes from the ROOD demonstration row filled in by the fixture.
    EXPECT_EQ(saldo.SelectOne("SELECT FACTOR FROM KLEUR WHERE CODE = 'ROOD'"), "1.5");
    auto again = New("TWidget");
    again->Retrieve(Variant("W1"));
    EXPECT_EQ(again->get("Price"), Variant(saldo::Currency{123456}));
    EXPECT_EQ(again->get("Weight"), Variant(2.5));
    EXPECT_EQ(again->get("Made"), Variant(saldo::Date{45322.5}));
    EXPECT_EQ(again->get("Active"), Variant(true));
    EXPECT_EQ(again->get("Note"), Variant());
}

// An attached widget refuses M9 in set. A widget not yet attached accepts it, and ErrorText
// reports it once attached.
TEST_F(CatalogueTest, AReferenceToAnUnknownRecordIsRefusedWhenSetAndByValid) {
    auto widget = Widget("W1", 0, "Ontwerp");
    EXPECT_THAT([&] { widget->set("DesignerNumber", Variant("M9")); }, ThrowsMessage<saldo::Error>("Maker M9 bestaat niet."));
    RecordObject detached(catalogue.RequireKind("TWidget"));
    detached.set("DesignerNumber", Variant("M9"));  // not attached: checked by Valid
    detached.AttachTo(server);
    detached.set("Code", Variant("W2"));
    detached.set("Name", Variant("Los"));
    EXPECT_EQ(detached.ErrorText(), "Maker M9 bestaat niet.");
    widget->set("DesignerNumber", Variant("M1"));
    widget->Update();
    auto maker = New("TMaker");
    maker->Retrieve(Variant("M1"));
    // M1 is still named by W1's designer, so storing its deletion fails in the database and both
    // makers remain.
    maker->Delete();
    EXPECT_THAT([&] { maker->Update(); },
                ThrowsMessage<saldo::Error>(HasSubstr("00383 EXE CDR Cannot delete row until all the dependent rows are deleted")));
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM MAKER"), "2");
}

// The third part has no maker, so ErrorText names it by caption and line number. Deleting that
// line before Update leaves two parts numbered 1 and 2.
TEST_F(CatalogueTest, LinesReferToRecordsAndCarryLinesOfTheirOwn) {
    auto widget = Widget("W1", 0, "Met delen");
    AddPart(*widget, "Poot", "M1").Lines("Notes").Add().set("Text", Variant("vier stuks"));
    saldo::BusinessObject& top = AddPart(*widget, "Blad", "M2");
    top.Lines("Notes").Add().set("Text", Variant("eiken"));
    top.Lines("Notes").Add().set("Text", Variant("geolied"));
    widget->Lines("Parts").Add().set("Name", Variant("Zonder maker"));
    EXPECT_EQ(widget->ErrorText(), "Onderdeel 3: Maker is verplicht.");
    widget->Lines("Parts").Item(3).Delete();
    widget->Update();
    EXPECT_EQ(saldo.Select("SELECT CDWERKSTUK, VOLGNR, NAAM, CDMAKER FROM WERKSTUKDEEL ORDER BY VOLGNR"),
              (Rows{{"W1", "1", "Poot", "M1"}, {"W1", "2", "Blad", "M2"}}));
    // Each note's DEELNR is the VOLGNR of its part: part 2 holds "eiken" and "geolied".
    EXPECT_EQ(saldo.Select("SELECT DEELNR, VOLGNR, TEKST FROM DEELNOTITIE ORDER BY DEELNR, VOLGNR"),
              (Rows{{"1", "1", "vier stuks"}, {"2", "1", "eiken"}, {"2", "2", "geolied"}}));

    auto again = New("TWidget");
    again->Retrieve(Variant("W1"));
    saldo::LineCollection& parts = again->Lines("Parts");
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts.Item(2).Object("Maker").get("Name"), Variant("Tweede maker"));
    EXPECT_EQ(parts.Item(2).Lines("Notes").Item(2).get("Text"), Variant("geolied"));
    // A line removed takes its own lines along; a new line is numbered on.
    parts.Item(1).Delete();
    AddPart(*again, "Lade", "M1").Lines("Notes").Add().set("Text", Variant("klein"));
    again->Update();
    // After part 1 is removed, the new part gets VOLGNR 3 after the highest, not the freed 1.
    EXPECT_EQ(saldo.Select("SELECT VOLGNR, NAAM FROM WERKSTUKDEEL ORDER BY VOLGNR"), (Rows{{"2", "Blad"}, {"3", "Lade"}}));
    EXPECT_EQ(saldo.Select("SELECT DEELNR, TEKST FROM DEELNOTITIE ORDER BY DEELNR, VOLGNR"),
              (Rows{{"2", "eiken"}, {"2", "geolied"}, {"3", "klein"}}));

    // The maker of a line cannot go while the line names it.
    auto maker = New("TMaker");
    maker->Retrieve(Variant("M2"));
    maker->Delete();
    EXPECT_THAT([&] { maker->Update(); }, ThrowsMessage<saldo::Error>(HasSubstr("wordt nog gebruikt in tabel WERKSTUKDEEL")));
    // The record removed takes all its lines and their lines along.
    again->Delete();
    again->Update();
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM WERKSTUKDEEL"), "0");
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM DEELNOTITIE"), "0");
}

TEST_F(CatalogueTest, OneLineKindServesTwoParentsInTablesOfTheirOwn) {
    auto box = New("TBox");
    box->set("Label", Variant("Doos 1"));
    AddPart(*box, "Schroef", "M1").set("Quantity", Variant(2.5));
    box->Update();
    EXPECT_EQ(box->get("Number"), Variant(std::int32_t{1}));
    EXPECT_EQ(saldo.Select("SELECT NRDOOS, VOLGNR, NAAM, AANTAL, CDMAKER FROM DOOSDEEL"), (Rows{{"1", "1", "Schroef", "2.5", "M1"}}));
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM WERKSTUKDEEL"), "0");
}

// With no maker set and no line marked Main, both are absent instead of failing.
TEST_F(CatalogueTest, OptionalPartsAndSelectedLinesCanBeAbsent) {
    auto widget = Widget("W1", 0, "Keuze");
    EXPECT_EQ(widget->ObjectOrNull("Maker"), nullptr);
    EXPECT_EQ(widget->ObjectOrNull("MainPart"), nullptr);
    AddPart(*widget, "Poot", "M1");
    AddPart(*widget, "Blad", "M2").set("Main", Variant(true));
    widget->Object("Maker").Retrieve(Variant("M2"));
    widget->Update();
    auto again = New("TWidget");
    again->Retrieve(Variant("W1"));
    ASSERT_NE(again->ObjectOrNull("Maker"), nullptr);
    EXPECT_EQ(again->ObjectOrNull("Maker")->get("MakerNumber"), Variant("M2"));
    ASSERT_NE(again->ObjectOrNull("MainPart"), nullptr);
    EXPECT_EQ(again->Object("MainPart").get("Name"), Variant("Blad"));
    auto plain = Widget("W2", 0, "Zonder");
    plain->Update();
    auto reread = New("TWidget");
    reread->Retrieve(Variant("W2"));
    EXPECT_EQ(reread->ObjectOrNull("Maker"), nullptr);
    // Object, unlike ObjectOrNull, throws when the selection finds no line.
    EXPECT_THAT([&] { reread->Object("MainPart"); }, ThrowsMessage<saldo::Error>("Werkstuk heeft geen MainPart."));
}

// The check hook's message makes Valid false and makes Update throw the same text. Neither the
// widget nor its part is stored.
TEST_F(CatalogueTest, TheKindsCheckHookRefusesAndNothingIsStored) {
    auto widget = Widget("W1", 0, "Te goedkoop");
    widget->set("Price", Variant(saldo::Currency{-10000}));
    AddPart(*widget, "Poot", "M1");
    EXPECT_FALSE(widget->Valid());
    EXPECT_EQ(widget->ErrorText(), "Prijs mag niet negatief zijn.");
    EXPECT_THAT([&] { widget->Update(); }, ThrowsMessage<saldo::Error>("Prijs mag niet negatief zijn."));
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM WERKSTUK"), "0");
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM WERKSTUKDEEL"), "0");
}

TEST_F(CatalogueTest, AdministrationCollectionsFilterByKeyColumnsAndDates) {
    // Each offer is stored at once, so the four get Ids 1 to 4 in this order.
    auto add = [&](const std::string& widget, const std::string& colour, double from, double until, std::int64_t price) {
        saldo::BusinessObject& offer = server.Collection("Offers").Add();
        offer.set("WidgetCode", Variant(widget));
        if (!colour.empty()) offer.set("Colour", Variant(colour));
        if (from > 0) offer.set("From", Variant(saldo::Date{from}));
        if (until > 0) offer.set("Until", Variant(saldo::Date{until}));
        offer.set("Price", Variant(saldo::Currency{price}));
        offer.Update();
    };
    add("W1", "", 45000, 45100, 10000);
    add("W1", "ROOD", 0, 0, 20000);
    add("W1", "", 45200, 0, 30000);
    add("W2", "", 0, 0, 40000);
    saldo::RecordCollection& offers = server.Collection("Offers");
    saldo::BusinessObject& filter = offers.Filter();
    filter.set("FilterKind", Variant(std::int32_t{2}));
    filter.set("WidgetCode", Variant("W1"));
    // A key column left out of the filter matches records without it.
    ASSERT_EQ(offers.Count(), 2);
    EXPECT_EQ(offers.Item(1).get("Price"), Variant(saldo::Currency{10000}));
    filter.set("Colour", Variant("ROOD"));
    ASSERT_EQ(offers.Count(), 1);
    EXPECT_EQ(offers.Item(1).get("Price"), Variant(saldo::Currency{20000}));
    filter.set("Colour", Variant());
    // At 45250, offer 1 ended at 45100 and drops out. Offer 3 started at 45200 and has no end, so
    // it stays.
    filter.set("DateFrom", Variant(saldo::Date{45250}));
    filter.set("DateTo", Variant(saldo::Date{45250}));
    ASSERT_EQ(offers.Count(), 1);
    EXPECT_EQ(offers.Item(1).get("Price"), Variant(saldo::Currency{30000}));
    // Delete takes effect at once; the collection no longer yields it.
    offers.Item(1).Delete();
    EXPECT_EQ(offers.Count(), 0);
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM AANBIEDING"), "3");
    // Remove works by key even outside the current filter: offer 4 is for W2.
    offers.Remove(Variant(std::int32_t{4}));
    EXPECT_EQ(saldo.Select("SELECT ID FROM AANBIEDING ORDER BY ID"), (Rows{{"1"}, {"2"}}));
    EXPECT_THAT([&] { offers.Remove(Variant(std::int32_t{4})); }, ThrowsMessage<saldo::Error>("Aanbieding 4 bestaat niet."));
    EXPECT_THAT([&] { server.Collection("Onbekend"); },
                ThrowsMessage<saldo::Error>("TAdministration kent geen verzameling \"Onbekend\"."));
}

// TCounter has no table, yet it can compute and hand out a maker that can be stored.
TEST_F(CatalogueTest, KindsWithoutTableOfferMethodsAndHandOutObjects) {
    auto counter = New("TCounter");
    EXPECT_EQ(counter->Call("Twice", {Variant(std::int32_t{21})}), Variant(std::int32_t{42}));
    saldo::BusinessObject& maker = counter->CallObject("NewMaker", {});
    maker.set("MakerNumber", Variant("M3"));
    maker.Update();
    EXPECT_EQ(saldo.SelectOne("SELECT COUNT(*) FROM MAKER"), "3");
    EXPECT_THAT([&] { counter->Update(); }, ThrowsMessage<saldo::Error>("Teller wordt niet opgeslagen."));
    EXPECT_THAT([&] { counter->Call("Thrice", {}); }, ThrowsMessage<saldo::Error>("TCounter kent geen methode \"Thrice\"."));
}

// Each case breaks one thing of a sound family; the catalogue names it.
TEST(CatalogueDeclarations, BadDeclarationsAreRefusedWithWhatIsWrong) {
    struct Case {
        std::string expected;
        std::function<void(KindFamily&)> breakIt;
    };
    // Throws with the name when the kind is missing, so a case that names a wrong kind fails
    // visibly.
    auto kind = [](KindFamily& family, const std::string& name) -> KindDecl& {
        for (KindDecl& decl : family.Kinds) {
            if (decl.Name == name) return decl;
        }
        throw std::logic_error(name);
    };
    // The indexes follow Workshop: TWidget property 3 is Colour, property 8 is DesignerNumber, and
    // TOfferFilter property 1 is WidgetCode.
    const std::vector<Case> cases = {
        {"Declaratie van TMaker: de soort komt twee keer voor",
         [&](KindFamily& f) { f.Kinds.push_back(kind(f, "TMaker")); }},
        {"Declaratie van TMaker: eigenschap Name komt twee keer voor",
         [&](KindFamily& f) { kind(f, "TMaker").Properties.push_back(Text("Name", "NAAM2", 10, "Naam")); }},
        {"Declaratie van TMaker: kolom NAAM komt twee keer voor",
         [&](KindFamily& f) { kind(f, "TMaker").Properties.push_back(Text("Alias", "NAAM", 10, "Alias")); }},
        {"Declaratie van TMaker: sleutel Number is geen eigenschap", [&](KindFamily& f) { kind(f, "TMaker").Key = "Number"; }},
        {"Declaratie van TMaker: een recordsoort heeft een sleutel", [&](KindFamily& f) { kind(f, "TMaker").Key.clear(); }},
        {"Declaratie van TPart: een regelsoort heeft geen sleutel", [&](KindFamily& f) { kind(f, "TPart").Key = "Name"; }},
        {"Declaratie van TMaker: alleen een gehele sleutel kan genummerd worden",
         [&](KindFamily& f) { kind(f, "TMaker").AutoNumber = true; }},
        {"Declaratie van TWidget: beide sleuteldelen zijn dezelfde eigenschap",
         [&](KindFamily& f) { kind(f, "TWidget").SecondKey = "Code"; }},
        {"Declaratie van TWidget: onbekende codetabel VERF",
         [&](KindFamily& f) { kind(f, "TWidget").Properties[3].CodeTable = "VERF"; }},
        {"Declaratie van TWidget: codelijst NameList hoort bij een eigenschap zonder codetabel",
         [&](KindFamily& f) { kind(f, "TWidget").CodeLists.push_back({"NameList", "Name"}); }},
        {"Declaratie van TWidget: onbekende recordsoort TDesigner",
         [&](KindFamily& f) { kind(f, "TWidget").Properties[8].RefersTo = "TDesigner"; }},
        {"Declaratie van TWidget: onbekende soort TFactory",
         [&](KindFamily& f) { kind(f, "TWidget").SubObjects.push_back({"Factory", "TFactory", "CDFABRIEK", false}); }},
        {"Declaratie van TWidget: onbekende regelsoort TMaker",
         [&](KindFamily& f) { kind(f, "TWidget").Collections.push_back({"Makers", "TMaker", "CDWERKSTUK"}); }},
        {"Declaratie van TBox: regels Parts hebben een ouderkolom en een volgnummerkolom",
         [&](KindFamily& f) { kind(f, "TBox").Collections[0].ParentColumn.clear(); }},
        {"Declaratie van TPart: regels Notes van een regel hebben een kolom voor het regelnummer van hun ouder",
         [&](KindFamily& f) { kind(f, "TPart").Collections[0].ParentLineColumn.clear(); }},
        {"Declaratie van TWidget: keuze MainPart vraagt een ja/nee-eigenschap van de regel",
         [&](KindFamily& f) { kind(f, "TWidget").Selections[0].Property = "Name"; }},
        {"Declaratie van TCounter: een soort zonder tabel heeft geen sleutel, vrije velden, tabelkolommen of regels",
         [&](KindFamily& f) { kind(f, "TCounter").FreeFields = true; }},
        {"Declaratie van TWidget: object Maker is verplicht en optioneel",
         [&](KindFamily& f) { kind(f, "TWidget").SubObjects[0].Required = true; }},
        {"Declaratie van KLEUR: een voorbeeldrij heeft 2 waarden in plaats van 3",
         [&](KindFamily& f) { f.CodeTables[0].Demonstration.push_back({"GROEN", "Groen"}); }},
        {"Declaratie van Offers: filter WidgetCode vergelijkt een onbekende kolom CDONBEKEND",
         [&](KindFamily& f) { kind(f, "TOfferFilter").Properties[1].Column = "CDONBEKEND"; }},
        {"Declaratie van Offers: onbekende filtersoort TMaker",
         [&](KindFamily& f) { f.AdministrationCollections[0].FilterKind = "TMaker"; }},
    };
    // The unbroken family must be accepted, so each refusal below comes from its one change.
    EXPECT_NO_THROW(Catalogue{{Workshop()}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case breaks a fresh copy, so only one thing is wrong at a time.
        KindFamily family = Workshop();
        c.breakIt(family);
        // The catalogue is built inside the lambda only to see its constructor throw
        // std::logic_error with the expected text.
        EXPECT_THAT([&] { Catalogue{{family}}; }, ThrowsMessage<std::logic_error>(c.expected));
    }
}

}  // namespace
