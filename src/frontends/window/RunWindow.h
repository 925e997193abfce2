// The window front end as a whole: the Qt application, the main window and
// its dialogs, and the message loop until the window is closed.
#pragma once

namespace brugwerk::window {

// Sets the application title to "Brugwerk voor Saldo", creates the main
// window (settings from the user's settings file), shows it, lets the user
// choose the administration, and runs the message loop. Returns the exit
// code: 0 when the window was closed (or the choice cancelled), 1 when the
// window could not be created.
int RunWindow(int argc, char** argv);

}  // namespace brugwerk::window
