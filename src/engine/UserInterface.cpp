/*
 * Holds a process-wide message pump and message box, each installed by a front end and not owned
 * here. With none installed, ProcessPendingMessages and ShowMessage do nothing.
 */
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

namespace brugwerk {

namespace {
TMessageBox* installedBox = nullptr;
}

void SetMessageBox(TMessageBox* box) { installedBox = box; }

void ShowMessage(const std::string& text) {
    if (installedBox != nullptr) installedBox->ShowMessage(text);
}

}  // namespace brugwerk
