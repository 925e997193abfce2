// The code tables that several families use, with the codes a
// demonstration administration starts with.
#include "server/Declare.h"

namespace saldo::server {

using namespace declare;

// Returns a family that declares only code tables; each entry gives the table, its caption, its
// extra columns and the rows a demonstration administration starts with. A row is a code and a
// description, followed by one value per extra column in the order of those columns.
KindFamily SharedCodeTables() {
    // These tables are shared: the customer and order kinds name them in their Code properties,
    // e.g. GROOTBOEK for a supplier's cost account and for an order line's ledger and discount
    // accounts.
    KindFamily family;
    // In DAGBOEK the extra column Kind (SOORT) takes the third value of each row, e.g. code "VK"
    // with Kind "VERKOOP"; in BTWCODE the Percentage column does the same, e.g. "H" with 21 and
    // "V" with 0. Tables with an empty column list have rows of code and description only. Lookups
    // through FindCode ignore case, so "nl" finds "NL".
    family.CodeTables = {
        {"LAND", "landcode", {},
         {{"NL", "Nederland"}, {"BE", "België"}, {"DE", "Duitsland"}, {"FR", "Frankrijk"}, {"GB", "Verenigd Koninkrijk"},
          {"LU", "Luxemburg"}, {"ES", "Spanje"}, {"IT", "Italië"}, {"US", "Verenigde Staten"}}},
        {"TAAL", "taalcode", {}, {{"NL", "Nederlands"}, {"EN", "Engels"}, {"DE", "Duits"}, {"FR", "Frans"}, {"ES", "Spaans"}}},
        {"BETCOND", "betalingsconditie", {}, {{"14", "Betaling binnen 14 dagen"}, {"30", "Betaling binnen 30 dagen"}, {"CONTANT", "Contant"}}},
        {"LEVCOND", "leveringsconditie", {}, {{"AFH", "Afhalen"}, {"FRANCO", "Franco"}, {"REMBOURS", "Onder rembours"}}},
        // A journal's kind: VERKOOP, INKOOP, MEMORIAAL, BANK, KAS or VOORRAAD.
        {"DAGBOEK", "dagboek", {Text("Kind", "SOORT", 10, "Soort")},
         {{"VK", "Verkoopboek", "VERKOOP"}, {"IK", "Inkoopboek", "INKOOP"}, {"MEM", "Memoriaal", "MEMORIAAL"},
          {"BANK", "Bank", "BANK"}, {"KAS", "Kas", "KAS"}, {"VRD", "Voorraadboek", "VOORRAAD"}}},
        {"PRIJSLIJST", "prijslijst", {}, {{"STD", "Standaardprijzen"}, {"GROOT", "Groothandel"}}},
        {"VALUTA", "valutacode", {}, {{"EUR", "Euro"}, {"USD", "Amerikaanse dollar"}, {"GBP", "Britse pond"}}},
        {"VERTEGENWOORDIGER", "vertegenwoordiger", {}, {{"JAN", "Jan de Vries"}, {"PIET", "Piet Jansen"}}},
        {"VERZAMELCODE", "verzamelcode", {}, {{"WEEK", "Wekelijks verzamelen"}, {"MAAND", "Maandelijks verzamelen"}}},
        {"AANHEF", "aanhef", {}, {{"DHR", "Geachte heer"}, {"MEVR", "Geachte mevrouw"}, {"ALG", "Geachte heer, mevrouw"}}},
        {"TITEL", "titel", {}, {{"DR", "dr."}, {"IR", "ir."}, {"MR", "mr."}, {"DRS", "drs."}, {"ING", "ing."}}},
        {"TITELNA", "titel na", {}, {{"MSC", "MSc"}, {"BSC", "BSc"}, {"MBA", "MBA"}, {"RA", "RA"}}},
        {"FUNCTIE", "functie", {}, {{"DIR", "Directeur"}, {"INK", "Inkoper"}, {"VERK", "Verkoper"}, {"ADM", "Administratie"}}},
        {"GROOTBOEK", "grootboekrekening", {},
         {{"1000", "Kas"}, {"1100", "Bank"}, {"1300", "Debiteuren"}, {"1600", "Crediteuren"}, {"1800", "Te betalen BTW"},
          {"1810", "Te vorderen BTW"}, {"3000", "Voorraad"}, {"4000", "Algemene kosten"}, {"7000", "Kostprijs verkopen"},
          {"8000", "Omzet goederen"}, {"8100", "Omzet diensten"}, {"8900", "Verleende kortingen"}}},
        {"KOSTENPLAATS", "kostenplaats", {}, {{"K100", "Verkoop"}, {"K200", "Inkoop"}, {"K300", "Algemeen"}}},
        {"DOSSIER", "dossier", {}, {{"D001", "Dossier 1"}, {"D002", "Dossier 2"}}},
        {"MAGAZIJN", "magazijn", {}, {{"HOOFD", "Hoofdmagazijn"}, {"FILIAAL", "Magazijn filiaal"}}},
        {"BTWCODE", "BTW-code", {Double("Percentage", "PERCENTAGE", "Percentage")},
         {{"H", "BTW hoog", "21"}, {"L", "BTW laag", "9"}, {"0", "Geen BTW", "0"}, {"V", "BTW verlegd", "0"}}},
        {"BTWSCENARIO", "BTW-scenario", {}, {{"NL", "Binnenland"}, {"EU", "Binnen de EU"}, {"EX", "Buiten de EU"}}},
        {"EENHEID", "eenheid", {}, {{"ST", "Stuk"}, {"KG", "Kilogram"}, {"UUR", "Uur"}, {"DOOS", "Doos"}}},
        {"ARTIKELGROEP", "artikelgroep", {}, {{"ALG", "Algemeen"}, {"HW", "Hardware"}, {"SW", "Software"}}},
        {"KORTINGSGROEP", "kortingsgroep", {}, {{"A", "Kortingsgroep A"}, {"B", "Kortingsgroep B"}}},
        {"MEDEWERKER", "medewerker", {}, {{"JAN", "Jan de Vries"}, {"PIET", "Piet Jansen"}, {"ANNA", "Anna Bakker"}}},
    };
    // The family's other members keep their defaults, so it adds no kinds.
    return family;
}

}  // namespace saldo::server
