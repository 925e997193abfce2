/*
 * Keeps the screenshot folder in a static string that main may replace.
 */
#include "screenshots/ScreenshotFolder.h"

namespace brugwerk::test {

std::string& ScreenshotFolder() {
    static std::string folder = std::string(BRUGWERK_BINARY_DIR) + "/screenshots";
    return folder;
}

}  // namespace brugwerk::test
