/*
 * Registers the four import modes defined here, in this order; each call keeps a static import
 * object and registers that mode with the mode manager.
 */
#include "modes/RegisterModes.h"

#include "modes/TImportFactuurOpdrachten.h"
#include "modes/TImportFactuurOpdrachtenMeerdereRegels.h"
#include "modes/TImportInkoopordersMeerdereRegels.h"
#include "modes/TImportRelaties.h"

namespace brugwerk {

void RegisterModes() {
    RegisterRelaties();
    RegisterFactuurOpdrachten();
    RegisterFactuurOpdrachtenMeerdereRegels();
    RegisterInkoopordersMeerdereRegels();
}

}  // namespace brugwerk
