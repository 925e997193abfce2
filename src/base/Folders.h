// Where the program keeps its files. The application-data folder is
// $BRUGWERK_HOME when set, else $XDG_DATA_HOME/brugwerk, else
// ~/.local/share/brugwerk; the temporary folder is $TMPDIR or /tmp.
#pragma once

#include <filesystem>
#include <string>

namespace base {

// The application-data folder, as the environment names it (not created).
std::filesystem::path ApplicationDataPath();

// The application-data folder; created when it does not exist yet. Throws
// std::runtime_error (Dutch text) when it cannot be created.
std::filesystem::path ApplicationDataFolder();

std::filesystem::path TempFolder();

// The running program's own file, e.g. /usr/bin/brugwerk; empty when it
// cannot be determined.
std::filesystem::path ExecutablePath();

}  // namespace base
