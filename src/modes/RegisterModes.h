// Registers every import mode with the mode registry, in the registration
// order the program lists them in: "Artikelen", "Artikelinkoopgegevens",
// "Prijsafspraken", "Debiteuren", "Crediteuren", "Contactpersonen",
// "Relaties", "Inkoopfacturen", "Verkoopfacturen", "Factuuropdrachten",
// "Journaalposten", "Voorraadmutaties", "Factuuropdrachten meerdere regels",
// "Inkooporders", "Artikelomschrijvingen", "Abonnementen" (those that exist).
// Called once at program start.
#pragma once

namespace brugwerk {

void RegisterModes();

}  // namespace brugwerk
