#include "modes/RegisterModes.h"

#include "modes/TImportRelaties.h"

namespace brugwerk {

void RegisterModes() {
    RegisterRelaties();
}

}  // namespace brugwerk
