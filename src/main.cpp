// Program start: every import mode registers itself, the embedded Saldo
// server is installed as the business-object server, and the parameters
// choose the front end: with at least one, the unattended command line runs
// and the program ends.
#include "frontends/commandline/CommandLine.h"
#include "modes/RegisterModes.h"
#include "server/administration/EmbeddedConnector.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    saldo::server::InstallEmbeddedConnector();
    brugwerk::RegisterModes();

    if (argc > 1) {
        std::vector<std::string> parameters(argv + 1, argv + argc);
        return brugwerk::RunCommandLine(parameters, std::cerr);
    }

    std::cerr << "Brugwerk " BRUGWERK_VERSION "\n"
                 "Gebruik: brugwerk DEFINITIE ADMINISTRATIE BRON [opties]\n"
                 "  DEFINITIE      importdefinitie (.imp)\n"
                 "  ADMINISTRATIE  administratie (nummer en databasenaam)\n"
                 "  BRON           bronbestand of map met bronbestanden\n"
                 "Opties: -wbnst werkblad of scheidingsteken (1 ';', 2 ',', anders tab),\n"
                 "        -ef extensies (standaard .xls|.xlsx), -df datumnotatie,\n"
                 "        -nduf duizendtalscheidingsteken, -ndef decimaalteken,\n"
                 "        -nswr lege regels niet overslaan.\n"
                 "Het venster is in deze versie nog niet beschikbaar.\n";
    return 2;
}
