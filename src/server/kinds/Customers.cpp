// Debtors (customers). A debtor's name and address are those of its
// organisation, an owned sub-object stored in the debtor's transaction.
#include "server/Declare.h"

namespace saldo::server {

using namespace declare;

namespace {

KindDecl Customer() {
    KindDecl kind;
    kind.Name = "TCustomer";
    kind.Caption = "debiteur";
    kind.Table = "REL_DEB";
    kind.Key = "DebtorNumber";
    kind.FreeFields = true;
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
    kind.CodeLists = {{"PaymentConditionList", "PaymentCondition"}, {"DeliveryConditionList", "DeliveryCondition"},
                      {"JournalList", "JournalCode"},           {"PriceListList", "PriceList"},
                      {"CurrencyList", "Currency"},             {"RepresentativeList", "Representative"},
                      {"CollectiveCodeList", "CollectiveCode"}};
    kind.SubObjects = {{"Organization", "TOrganization", "CDRELATIE", true}};
    return kind;
}

}  // namespace

KindFamily CustomerFamily() { return {{Customer()}, {}, {}}; }

}  // namespace saldo::server
