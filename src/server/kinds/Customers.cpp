// Debtors (customers) and creditors (suppliers). The name and address of
// each are those of its organisation, an owned sub-object stored in the
// debtor's or creditor's transaction.
#include "server/Declare.h"

namespace saldo::server {

using namespace declare;

namespace {

// The debtor kind: rows of REL_DEB keyed by DebtorNumber, its only Required property, with free
// fields enabled.
KindDecl Customer() {
    KindDecl kind;
    kind.Name = "TCustomer";
    kind.Caption = "debiteur";
    kind.Table = "REL_DEB";
    kind.Key = "DebtorNumber";
    kind.FreeFields = true;
    // Each property maps a name to a column; Code properties also name the code table their values
    // come from, e.g. PaymentCondition in CDBETCOND from BETCOND. VatCalculation and Status
    // default to 2.
    kind.Properties = {
        Required(Text("DebtorNumber", "CDDEBITEUR", 20, "Debiteurnummer")),
        Boolean("SendReminders", "AANMANEN", "Aanmanen"),
        Text("BankAccount", "BANKREKENING", 40, "Bankrekening"),
        Text("GiroAccount", "GIROREKENING", 40, "Girorekening"),
        Code("PaymentCondition", "CDBETCOND", "BETCOND", "Betalingsconditie"),
        Code("DeliveryCondition", "CDLEVCOND", "LEVCOND", "Leveringsconditie"),
        Code("JournalCode", "CDDAGBOEK", "DAGBOEK", "Journaalcode"),
        Code("PriceList", "CDPRIJSLIJST", "PRIJSLIJST", "Prijslijst"),
        Code("Currency", "CDVALUTA", "VALUTA", "Valuta"),
        Code("Representative", "CDVERTEGENWOORDIGER", "VERTEGENWOORDIGER", "Vertegenwoordiger"),
        Code("CollectiveCode", "CDVERZAMEL", "VERZAMELCODE", "Verzamelcode"),
        // 2 yes, 3 no, 4 shifted or subcontractor.
        WithDefault(Integer("VatCalculation", "BTWBEREKENEN", "BTW berekenen"), "2"),
        Text("ContactPerson", "CONTACTPERSOON", 100, "Contactpersoon"),
        Boolean("CollectInvoicesOnDirectDebit", "FACTUREN_VERZAMELEN", "Facturen verzamelen bij incasso"),
        Boolean("CalculateOrderCosts", "ORDERKOSTEN", "Orderkosten berekenen"),
        Amount("DiscountPercentage", "KORTINGSPERC", "Kortingspercentage"),
        Amount("CreditLimit", "KREDIETLIMIET", "Kredietlimiet"),
        // 1 blocked, 2 active, 3 pending.
        WithDefault(Integer("Status", "STATUS", "Status"), "2"),
    };
    // The purchasing organisation is written by direct SQL; the object does
    // not offer it.
    kind.TableOnly = {
        Text("", "CDDEBITEUR_INKORG", 20, "Inkooporganisatie behorend tot"),
        Text("", "LIDNR_BIJ_INKORG", 20, "Inkooporganisatie lidnummer"),
    };
    // Each pair names a list and the Code property it lists; each of the seven Code properties
    // above has exactly one, while texts such as ContactPerson and the bank accounts have none.
    kind.CodeLists = {{"PaymentConditionList", "PaymentCondition"}, {"DeliveryConditionList", "DeliveryCondition"},
                      {"JournalList", "JournalCode"},           {"PriceListList", "PriceList"},
                      {"CurrencyList", "Currency"},             {"RepresentativeList", "Representative"},
                      {"CollectiveCodeList", "CollectiveCode"}};
    // The organisation that holds name and address is owned by the debtor and linked through the
    // CDRELATIE column.
    kind.SubObjects = {Owned("Organization", "TOrganization", "CDRELATIE")};
    return kind;
}

// The creditor kind, in REL_CRED keyed by CreditorNumber, its only Required property; unlike the
// debtor it has no VatCalculation and no table-only columns.
KindDecl Supplier() {
    KindDecl kind;
    kind.Name = "TSupplier";
    kind.Caption = "crediteur";
    kind.Table = "REL_CRED";
    kind.Key = "CreditorNumber";
    kind.FreeFields = true;
    // BankCountry draws on LAND and CostAccount on GROOTBOEK, tables declared among the shared
    // code tables.
    kind.Properties = {
        Required(Text("CreditorNumber", "CDCREDITEUR", 20, "Crediteurnummer")),
        Code("BankCountry", "CDLAND_BANK", "LAND", "Land van de bank"),
        Text("BankCity", "BANKPLAATS", 60, "Plaats van de bank"),
        Text("BankStreet", "BANKSTRAAT", 100, "Straat van de bank"),
        Text("BankSwiftAddress", "BANKSWIFT", 20, "SWIFT-adres"),
        Text("BankAccount", "BANKREKENING", 40, "Bankrekening"),
        Text("GiroAccount", "GIROREKENING", 40, "Girorekening"),
        Code("PaymentCondition", "CDBETCOND", "BETCOND", "Betalingsconditie"),
        Code("DeliveryCondition", "CDLEVCOND", "LEVCOND", "Leveringsconditie"),
        Code("VatScenario", "CDBTWSCENARIO", "BTWSCENARIO", "BTW-scenario"),
        Code("JournalCode", "CDDAGBOEK", "DAGBOEK", "Journaalcode"),
        Code("CostAccount", "CDKOSTENREKENING", "GROOTBOEK", "Kostenrekening"),
        Code("Currency", "CDVALUTA", "VALUTA", "Valuta"),
        Text("DebtorNumberAtCreditor", "DEBITEURNR_BIJ_CREDITEUR", 20, "Debiteurnummer bij de crediteur"),
        Boolean("CollectInvoicesInPaymentOrder", "FACTUREN_VERZAMELEN", "Facturen verzamelen in betalingsopdracht"),
        Text("ContactPerson", "CONTACTPERSOON", 100, "Contactpersoon"),
        // 1 blocked, 2 active, 3 pending.
        WithDefault(Integer("Status", "STATUS", "Status"), "2"),
    };
    // Same pairing as the debtor's lists: seven lists for the seven Code properties.
    kind.CodeLists = {{"BankCountryList", "BankCountry"},   {"PaymentConditionList", "PaymentCondition"},
                      {"DeliveryConditionList", "DeliveryCondition"}, {"VatScenarioList", "VatScenario"},
                      {"JournalList", "JournalCode"},       {"CostAccountList", "CostAccount"},
                      {"CurrencyList", "Currency"}};
    // Both kinds own a TOrganization through the same link column name.
    kind.SubObjects = {Owned("Organization", "TOrganization", "CDRELATIE")};
    return kind;
}

}  // namespace

// Both kinds in one family, debtor first; the other two members are left empty.
KindFamily CustomerFamily() { return {{Customer(), Supplier()}, {}, {}}; }

}  // namespace saldo::server
