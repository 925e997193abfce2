// The code tables behind the code lists, with the codes a demonstration
// administration starts with.
#include "server/Catalogue.h"

namespace saldo::server {

std::vector<CodeTableDecl> CodeTables() {
    return {
        {"LAND", "landcode",
         {{"NL", "Nederland"}, {"BE", "België"}, {"DE", "Duitsland"}, {"FR", "Frankrijk"}, {"GB", "Verenigd Koninkrijk"},
          {"LU", "Luxemburg"}, {"ES", "Spanje"}, {"IT", "Italië"}, {"US", "Verenigde Staten"}}},
        {"TAAL", "taalcode", {{"NL", "Nederlands"}, {"EN", "Engels"}, {"DE", "Duits"}, {"FR", "Frans"}, {"ES", "Spaans"}}},
        {"BETCOND", "betalingsconditie",
         {{"14", "Betaling binnen 14 dagen"}, {"30", "Betaling binnen 30 dagen"}, {"CONTANT", "Contant"}}},
        {"LEVCOND", "leveringsconditie", {{"AFH", "Afhalen"}, {"FRANCO", "Franco"}, {"REMBOURS", "Onder rembours"}}},
        {"DAGBOEK", "dagboek",
         {{"VK", "Verkoopboek"}, {"IK", "Inkoopboek"}, {"MEM", "Memoriaal"}, {"BANK", "Bank"}, {"KAS", "Kas"}}},
        {"PRIJSLIJST", "prijslijst", {{"STD", "Standaardprijzen"}, {"GROOT", "Groothandel"}}},
        {"VALUTA", "valutacode", {{"EUR", "Euro"}, {"USD", "Amerikaanse dollar"}, {"GBP", "Britse pond"}}},
        {"VERTEGENWOORDIGER", "vertegenwoordiger", {{"JAN", "Jan de Vries"}, {"PIET", "Piet Jansen"}}},
        {"VERZAMELCODE", "verzamelcode", {{"WEEK", "Wekelijks verzamelen"}, {"MAAND", "Maandelijks verzamelen"}}},
        {"AANHEF", "aanhef", {{"DHR", "Geachte heer"}, {"MEVR", "Geachte mevrouw"}, {"ALG", "Geachte heer, mevrouw"}}},
        {"TITEL", "titel", {{"DR", "dr."}, {"IR", "ir."}, {"MR", "mr."}, {"DRS", "drs."}, {"ING", "ing."}}},
        {"TITELNA", "titel na", {{"MSC", "MSc"}, {"BSC", "BSc"}, {"MBA", "MBA"}, {"RA", "RA"}}},
        {"FUNCTIE", "functie",
         {{"DIR", "Directeur"}, {"INK", "Inkoper"}, {"VERK", "Verkoper"}, {"ADM", "Administratie"}}},
    };
}

}  // namespace saldo::server
