// Program start: every import mode registers itself, the embedded Saldo
// server is installed as the business-object server, and the parameters
// choose the front end: with at least one, the unattended command line runs
// and the program ends; without any, the main window opens and the program
// ends when it is closed.
#include "frontends/commandline/CommandLine.h"
#include "frontends/window/RunWindow.h"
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
    return brugwerk::window::RunWindow(argc, argv);
}
