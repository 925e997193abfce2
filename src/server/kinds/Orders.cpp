// Orders: sales orders, invoice orders and service orders for a debtor
// (TOrder, one table for the three order types), and purchase orders at a
// creditor (TPurchaseOrder), each with its lines. An order number may be
// given; a new order without one gets the next number of its series when it
// is stored. Order lines carry the article's free fields that are marked for
// invoice orders.
#include <algorithm>

#include "db/Database.h"
#include "server/Declare.h"
#include "server/storage/RecordObject.h"
#include "server/storage/Values.h"

namespace saldo::server {

using namespace declare;

namespace {

// The series table, used by IssueNumber and by the code table OrderFamily declares under the same
// name; each row holds a series code and LAATSTE, the last number issued.
constexpr const char* SeriesTable = "NUMMERREEKS";

// The next free number of a series: one above the last one issued, skipping
// numbers that users gave themselves. Runs inside the Update's transaction,
// so the series and the record move together.
std::string IssueNumber(RecordObject& record, const std::string& series, const std::string& description) {
    // The administration's one shared query: each result set is closed before the next statement
    // is prepared on it.
    db::Query& query = record.Server().Sql();
    query.SetSQL(std::string("SELECT LAATSTE FROM ") + SeriesTable + " WHERE CODE = :CODE");
    query.SetParameter("CODE", series);
    query.Open();
    const bool present = !query.Eof();
    const std::string stored = present ? query.Field("LAATSTE") : std::string();
    query.Close();
    // Counting on from the stored last number: stored "41" gives 42 first, while a missing row or
    // an empty value gives 1.
    long long next = stored.empty() ? 1 : Variant(stored).AsInteger() + 1LL;
    while (record.Exists(Variant(std::to_string(next)))) ++next;
    // A row that was found is updated; otherwise the series is inserted with its description, so a
    // series appears on first use.
    query.SetSQL(present ? std::string("UPDATE ") + SeriesTable + " SET LAATSTE = :LAATSTE WHERE CODE = :CODE"
                         : std::string("INSERT INTO ") + SeriesTable +
                               " (CODE, OMSCHRIJVING, LAATSTE) VALUES (:CODE, :OMSCHRIJVING, :LAATSTE)");
    query.SetParameter("CODE", series);
    if (!present) query.SetParameter("OMSCHRIJVING", description);
    query.SetParameter("LAATSTE", std::to_string(next));
    query.Execute();
    return std::to_string(next);
}

std::function<void(RecordObject&)> NumberedFrom(std::string series, std::string description) {
    return [series, description](RecordObject& record) {
        const std::string key = record.Declaration().Decl.Key;
        // Only an empty key is filled, so an order number the caller gave is kept and no number is
        // drawn from the series.
        if (record.get(key).IsEmpty()) record.set(key, Variant(IssueNumber(record, series, description)));
    };
}

// Empty is not zero here, so CheckPurchaseOrderLine tests IsEmpty as well; the comparison is on
// the exact fixed-point value, so 0.0001 is not zero.
bool IsZero(const Variant& value) { return !value.IsEmpty() && value.AsCurrency().TenThousandths == 0; }

// A line counts as an article line only when its Product reference is stored.
bool HasArticle(RecordObject& line) { return line.SubObjectNamed("Product").IsStored(); }

// The contact persons of the order's customer, when the customer is known.
RecordLines* CustomerPersons(RecordObject& order) {
    RecordObject& customer = order.SubObjectNamed("Customer");
    // nullptr makes FindContact search all contact persons and makes CheckOrder skip its contact
    // check.
    if (!customer.IsStored()) return nullptr;
    return &customer.SubObjectNamed("Organization").LineCollectionNamed("Persons");
}

// A contact person by name, without regard to case: among the persons of
// the order's customer when that is known (the mapping may name the contact
// before the customer), else among all contact persons.
std::optional<std::string> FindContact(RecordObject& order, const std::string& name) {
    const std::string wanted = UpperCase(name);
    if (RecordLines* persons = CustomerPersons(order)) {
        // Returns the name as stored, so "jansen" yields "Jansen" when that is how the person is
        // spelled; no match among the customer's persons gives nullopt without searching further.
        for (auto& person : persons->Visible()) {
            const std::string stored = person->get("Name").AsText();
            if (UpperCase(stored) == wanted) return stored;
        }
        return std::nullopt;
    }
    // Without a known customer the table and column come from the TPerson declaration and both
    // sides are upper-cased in SQL; the first matching row decides when names repeat.
    const Kind& person = order.Declaration().Owner->RequireKind("TPerson");
    const std::string column = person.FindProperty("Name")->Column;
    db::Query& query = order.Server().Sql();
    query.SetSQL("SELECT " + column + " AS NAAM FROM " + person.Decl.Table + " WHERE UPPER(" + column +
                 ") = UPPER(:NAAM)");
    query.SetParameter("NAAM", name);
    query.Open();
    std::optional<std::string> found;
    if (!query.Eof()) found = query.Field("NAAM");
    query.Close();
    return found;
}

void CheckOrder(RecordObject& order, std::vector<std::string>& errors, const std::string& prefix) {
    // A delete-marked order gets only the delivery check: one message for the first line with a
    // non-zero QuantityDelivered, and none of the checks below.
    if (order.IsDeleteMarked()) {
        for (auto& line : order.LineCollectionNamed("Lines").Visible()) {
            const Variant delivered = line->get("QuantityDelivered");
            if (!delivered.IsEmpty() && !IsZero(delivered)) {
                errors.push_back(prefix + "Factuuropdracht " + order.get("OrderNumber").AsText() +
                                 " is al (deels) geleverd en kan niet verwijderd worden.");
                return;
            }
        }
        return;
    }
    const Variant type = order.get("OrderType");
    // An empty OrderType fails as well as values outside 2 to 4.
    if (type.IsEmpty() || type.AsInteger() < 2 || type.AsInteger() > 4) {
        errors.push_back(prefix + "Ongeldig opdrachttype " + type.AsText() +
                         " (2 verkooporder, 3 factuuropdracht, 4 dienstopdracht).");
    }
    const Variant vat = order.get("VatCalculation");
    // VatCalculation may be empty; only a given value outside 2 to 4 is reported.
    if (!vat.IsEmpty() && (vat.AsInteger() < 2 || vat.AsInteger() > 4)) {
        errors.push_back(prefix + "Ongeldige waarde " + vat.AsText() + " voor BTW berekenen (2 ja, 3 nee, 4 verlegd).");
    }
    const Variant contact = order.get("CustomerContact");
    // Checked only when the customer is stored, since without one FindContact would accept any
    // contact person.
    if (!contact.IsEmpty() && CustomerPersons(order) != nullptr && !FindContact(order, contact.AsText())) {
        errors.push_back(prefix + "Contactpersoon " + contact.AsText() + " hoort niet bij debiteur " +
                         order.SubObjectNamed("Customer").get("DebtorNumber").AsText() + ".");
    }
}

void CheckOrderLine(RecordObject& line, std::vector<std::string>& errors, const std::string& prefix) {
    // An empty QuantityOrdered passes because IsZero is false for empty; only an explicit zero on
    // an article line is reported.
    if (HasArticle(line) && IsZero(line.get("QuantityOrdered"))) {
        errors.push_back(prefix + "Het aantal besteld van een artikelregel mag niet 0 zijn.");
    }
}

void CheckPurchaseOrderLine(RecordObject& line, std::vector<std::string>& errors, const std::string& prefix) {
    const Variant quantity = line.get("Quantity");
    // At most one message per line: Quantity -1 gives the negative one, 0 or empty with an
    // ArticleNumber gives the second, and a line without ArticleNumber may have no quantity.
    if (!quantity.IsEmpty() && quantity.AsCurrency().TenThousandths < 0) {
        errors.push_back(prefix + "Het aantal mag niet negatief zijn.");
    } else if (!line.get("ArticleNumber").IsEmpty() && (quantity.IsEmpty() || IsZero(quantity))) {
        errors.push_back(prefix + "Het aantal van een artikelregel moet groter dan 0 zijn.");
    }
}

KindDecl Order() {
    KindDecl kind;
    kind.Name = "TOrder";
    kind.Caption = "factuuropdracht";
    kind.Table = "OPDRACHT";
    kind.Key = "OrderNumber";
    // OrderNumber is not Required: BeforeStore gives an empty one the next number of the OPDRACHT
    // series.
    kind.Properties = {
        Text("OrderNumber", "CDOPDRACHT", 20, "Opdrachtnummer"),
        // 2 sales order, 3 invoice order, 4 service order.
        WithDefault(Integer("OrderType", "ORDERTYPE", "Opdrachttype"), "3"),
        Date("OrderDate", "OPDRACHTDATUM", "Opdrachtdatum"),
        Text("Reference", "REFERENTIE", 60, "Referentie"),
        Text("DeliveryAddress", "AFLEVERADRES", 255, "Afleveradres"),
        Text("InvoiceAddress", "FACTUURADRES", 255, "Factuuradres"),
        Text("CustomerContact", "CONTACTPERSOON", 100, "Contactpersoon"),
        Code("HandledBy", "CDMEDEWERKER", "MEDEWERKER", "Behandeld door"),
        Text("ApprovedBy", "GOEDGEKEURD_DOOR", 60, "Goedgekeurd door"),
        Code("PaymentCondition", "CDBETCOND", "BETCOND", "Betalingsconditie"),
        Code("DeliveryCondition", "CDLEVCOND", "LEVCOND", "Leveringsconditie"),
        // 2 yes, 3 no, 4 shifted or subcontractor.
        WithDefault(Integer("VatCalculation", "BTWBEREKENEN", "BTW berekenen"), "2"),
        Code("VatScenario", "CDBTWSCENARIO", "BTWSCENARIO", "BTW-scenario"),
        Code("Dossier", "CDDOSSIER", "DOSSIER", "Dossier"),
        Code("CostCentre", "CDKOSTENPLAATS", "KOSTENPLAATS", "Kostenplaats"),
        Code("Currency", "CDVALUTA", "VALUTA", "Valuta"),
        Code("Representative", "CDVERTEGENWOORDIGER", "VERTEGENWOORDIGER", "Vertegenwoordiger"),
        Code("CollectiveCode", "CDVERZAMEL", "VERZAMELCODE", "Verzamelcode"),
        Boolean("Blocked", "GEBLOKKEERD", "Geblokkeerd"),
        Double("Discount", "KORTINGSPERC", "Korting"),
    };
    // CustomerContactList carries FindContact, so CustomerContact, a Text rather than a Code
    // property, is matched against contact person names instead of a code table.
    kind.CodeLists = {{"HandledByList", "HandledBy"},
                      {"CustomerContactList", "CustomerContact", FindContact},
                      {"VatScenarioList", "VatScenario"},
                      {"DossierList", "Dossier"},
                      {"CostCentreList", "CostCentre"},
                      {"DeliveryConditionList", "DeliveryCondition"},
                      {"CurrencyList", "Currency"},
                      {"RepresentativeList", "Representative"},
                      {"CollectiveCodeList", "CollectiveCode"},
                      {"PaymentConditionList", "PaymentCondition"}};
    // Link::Required: an order needs its customer, joined through CDDEBITEUR.
    kind.SubObjects = {Referenced("Customer", "TCustomer", "CDDEBITEUR", Link::Required)};
    kind.Collections = {{"Lines", "TOrderLine", "CDOPDRACHT"}};
    // Check collects messages with a prefix; BeforeRemove below reuses it with no prefix and
    // throws the first message, so a removal fails for the same causes Check reports.
    kind.Hooks.Check = CheckOrder;
    // When the series row holds "0", as OrderFamily's demonstration row does, the first number
    // issued is 1.
    kind.Hooks.BeforeStore = NumberedFrom("OPDRACHT", "Factuuropdrachten");
    kind.Hooks.BeforeRemove = [](RecordObject& order) {
        std::vector<std::string> errors;
        CheckOrder(order, errors, "");
        if (!errors.empty()) throw Error(errors.front());
    };
    return kind;
}

KindDecl OrderLine() {
    KindDecl kind;
    kind.Name = "TOrderLine";
    kind.Caption = "opdrachtregel";
    kind.Table = "OPDRACHTREGEL";
    // A line kind: its rows belong to an order through the CDOPDRACHT column named in TOrder's
    // Lines collection.
    kind.Line = true;
    kind.FreeFields = true;
    // The free-field definitions are those of ARTIKEL, not of OPDRACHTREGEL, limited to the ones
    // marked for invoice orders.
    kind.FreeFieldsOf = "ARTIKEL";
    kind.InvoiceOrderFreeFields = true;
    // AutoPrice, AutoDiscount and AutoAmount default to "J"; LedgerAccount and DiscountAccount
    // both draw on GROOTBOEK.
    kind.Properties = {
        Text("Description", "OMSCHRIJVING", 100, "Omschrijving"),
        Boolean("ShowDescriptionOnPickingSlip", "OMSCHRIJVING_MAGAZIJNBON", "Omschrijving op magazijnbon"),
        Amount("QuantityOrdered", "AANTAL_BESTELD", "Aantal besteld"),
        Amount("QuantityToDeliver", "AANTAL_LEVEREN", "Aantal leveren"),
        Amount("QuantityDelivered", "AANTAL_GELEVERD", "Aantal geleverd"),
        Amount("QuantityBackorder", "AANTAL_BACKORDER", "Aantal backorder"),
        Code("Unit", "CDEENHEID", "EENHEID", "Eenheid"),
        Amount("Price", "PRIJS", "Prijs"),
        WithDefault(Boolean("AutoPrice", "PRIJS_AUTOMATISCH", "Prijs automatisch berekenen"), "J"),
        Double("DiscountPercentage", "KORTINGSPERC", "Kortingspercentage"),
        WithDefault(Boolean("AutoDiscount", "KORTING_AUTOMATISCH", "Korting automatisch berekenen"), "J"),
        Amount("Amount", "BEDRAG", "Bedrag"),
        WithDefault(Boolean("AutoAmount", "BEDRAG_AUTOMATISCH", "Bedrag automatisch berekenen"), "J"),
        Code("VatCode", "CDBTW", "BTWCODE", "BTW-code"),
        Code("LedgerAccount", "CDGROOTBOEK", "GROOTBOEK", "Grootboekrekening"),
        Code("DiscountAccount", "CDKORTINGREKENING", "GROOTBOEK", "Kortingsrekening"),
        Code("Warehouse", "CDMAGAZIJN", "MAGAZIJN", "Magazijn"),
        Date("DeliveryDate", "LEVERINGSDATUM", "Leveringsdatum"),
    };
    kind.CodeLists = {{"UnitList", "Unit"},
                      {"VatCodeList", "VatCode"},
                      {"LedgerAccountList", "LedgerAccount"},
                      {"WarehouseList", "Warehouse"}};
    // The article reference through CDARTIKEL; HasArticle tests this sub-object.
    kind.SubObjects = {Referenced("Product", "TProduct", "CDARTIKEL")};
    kind.Hooks.Check = CheckOrderLine;
    return kind;
}

KindDecl PurchaseOrder() {
    KindDecl kind;
    kind.Name = "TPurchaseOrder";
    kind.Caption = "inkooporder";
    kind.Table = "INKOOPORDER";
    kind.Key = "OrderNumber";
    // OrderNumber is optional here too and is filled from the INKOOPORDER series; CreditorNumber
    // is Required and refers to a TSupplier by its text value.
    kind.Properties = {
        Text("OrderNumber", "CDINKOOPORDER", 20, "Inkoopordernummer"),
        Required(References(Text("CreditorNumber", "CDCREDITEUR", 20, "Crediteurnummer"), "TSupplier")),
        Date("OrderDate", "ORDERDATUM", "Orderdatum"),
        Date("DeliveryDate", "LEVERINGSDATUM", "Leveringsdatum"),
        Text("Reference", "REFERENTIE", 60, "Referentie"),
        Text("Remarks", "TOELICHTING", 255, "Toelichting"),
        Text("DeliveryName", "AFLEVER_NAAM", 100, "Afleveradres naam"),
        Text("DeliveryStreet1", "AFLEVER_STRAAT1", 100, "Afleveradres straat 1"),
        Text("DeliveryStreet2", "AFLEVER_STRAAT2", 100, "Afleveradres straat 2"),
        Text("DeliveryPostalCode", "AFLEVER_POSTCODE", 20, "Afleveradres postcode"),
        Text("DeliveryCity", "AFLEVER_PLAATS", 60, "Afleveradres plaats"),
        Code("DeliveryCountry", "AFLEVER_CDLAND", "LAND", "Afleveradres land"),
        CheckedWhenSet(Code("Currency", "CDVALUTA", "VALUTA", "Valuta")),
        CheckedWhenSet(Code("DeliveryCondition", "CDLEVCOND", "LEVCOND", "Leveringsconditie")),
        CheckedWhenSet(Code("PaymentCondition", "CDBETCOND", "BETCOND", "Betalingsconditie")),
    };
    kind.CodeLists = {{"DeliveryCountryList", "DeliveryCountry"},
                      {"CurrencyList", "Currency"},
                      {"DeliveryConditionList", "DeliveryCondition"},
                      {"PaymentConditionList", "PaymentCondition"}};
    // Lines link through CDINKOOPORDER; unlike TOrder there is no Check hook on the order itself,
    // only on its lines.
    kind.Collections = {{"Lines", "TPurchaseOrderLine", "CDINKOOPORDER"}};
    // A series of its own, so purchase order numbers count independently of order numbers.
    kind.Hooks.BeforeStore = NumberedFrom("INKOOPORDER", "Inkooporders");
    return kind;
}

KindDecl PurchaseOrderLine() {
    KindDecl kind;
    kind.Name = "TPurchaseOrderLine";
    kind.Caption = "inkooporderregel";
    kind.Table = "INKOOPORDERREGEL";
    kind.Line = true;
    // The article is a text referring to TProduct rather than a sub-object, so
    // CheckPurchaseOrderLine tests ArticleNumber instead of calling HasArticle.
    kind.Properties = {
        References(Text("ArticleNumber", "CDARTIKEL", 30, "Artikelnummer"), "TProduct"),
        Text("Description", "OMSCHRIJVING", 100, "Omschrijving"),
        Text("OrderCode", "BESTELCODE", 30, "Bestelcode"),
        Code("WarehouseCode", "CDMAGAZIJN", "MAGAZIJN", "Magazijn"),
        Amount("Quantity", "AANTAL", "Aantal"),
        Amount("Price", "PRIJS", "Prijs"),
        Amount("Discount", "KORTING", "Korting"),
        Date("DeliveryDate", "LEVERINGSDATUM", "Leveringsdatum"),
    };
    kind.CodeLists = {{"WarehouseList", "WarehouseCode"}};
    kind.Hooks.Check = CheckPurchaseOrderLine;
    return kind;
}

}  // namespace

KindFamily OrderFamily() {
    KindFamily family;
    // Each line kind follows its parent; the series code table below has the Last column and
    // starts both series at "0".
    family.Kinds = {Order(), OrderLine(), PurchaseOrder(), PurchaseOrderLine()};
    // The last number issued per series; a series is added when first used.
    family.CodeTables = {{SeriesTable, "nummerreeks", {Integer("Last", "LAATSTE", "Laatste nummer")},
                          {{"OPDRACHT", "Factuuropdrachten", "0"}, {"INKOOPORDER", "Inkooporders", "0"}}}};
    // Exposes the purchase orders under "PurchaseOrders", the name
    // ServerAdministration::Collection is asked for.
    family.AdministrationCollections = {{"PurchaseOrders", "TPurchaseOrder", "", false}};
    return family;
}

}  // namespace saldo::server
