#include "engine/UserInterface.h"

namespace brugwerk {

namespace {
TMessagePump* installedPump = nullptr;
}

void SetMessagePump(TMessagePump* pump) { installedPump = pump; }

TMessagePump* MessagePump() { return installedPump; }

void ProcessPendingMessages() {
    if (installedPump != nullptr) installedPump->ProcessMessages();
}

}  // namespace brugwerk
