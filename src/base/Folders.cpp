/*
 * Finds the program's folders from environment variables. The data folder comes from a chain of
 * fallbacks, the temporary folder from TMPDIR, and the executable from the /proc/self/exe link.
 * Only ApplicationDataFolder creates anything or throws; the other lookups return a path, possibly
 * an empty one.
 */
#include "base/Folders.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace base {

namespace {

// An unset variable and an empty one both give empty text, so the callers treat both alike and
// move on to the next fallback.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::filesystem::path ApplicationDataPath() {
    std::filesystem::path folder;
    if (std::string home = EnvironmentValue("BRUGWERK_HOME"); !home.empty()) {
        folder = home;
    } else if (std::string data = EnvironmentValue("XDG_DATA_HOME"); !data.empty()) {
        folder = std::filesystem::path(data) / "brugwerk";
    } else if (std::string user = EnvironmentValue("HOME"); !user.empty()) {
        folder = std::filesystem::path(user) / ".local" / "share" / "brugwerk";
    } else {
        // When none of the variables is set, the working directory is used.
        folder = std::filesystem::current_path();
    }
    return folder;
}

std::filesystem::path ApplicationDataFolder() {
    const std::filesystem::path folder = ApplicationDataPath();
    std::error_code error;
    // The error_code overload reports failure instead of throwing; an existing folder is no error,
    // so repeated calls succeed.
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("De map voor programmagegevens kan niet aangemaakt worden: " +
                                 folder.string() + " (" + error.message() + ")");
    }
    return folder;
}

std::filesystem::path TempFolder() {
    std::string folder = EnvironmentValue("TMPDIR");
    return folder.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(folder);
}

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the empty path tells the caller that the location is unknown.
    return error ? std::filesystem::path() : path;
}

}  // namespace base
