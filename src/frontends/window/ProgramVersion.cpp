/*
 * Turns a dotted version text into exactly four parts and applies this to the build's version
 * macro, falling back to "0" when the macro is not defined.
 */
#include "frontends/window/ProgramVersion.h"

namespace brugwerk::window {

std::string FourPartVersion(std::string_view version) {
    std::string result;
    int parts = 0;
    while (parts < 4) {
        const std::size_t dot = version.find('.');
        std::string_view part = version.substr(0, dot);
        if (part.empty()) part = "0";
        if (parts > 0) result += '.';
        result += part;
        ++parts;
        if (dot == std::string_view::npos) {
            version = {};
        } else {
            version.remove_prefix(dot + 1);
        }
    }
    return result;
}

std::string FileVersion() {
#ifdef BRUGWERK_VERSION
    return FourPartVersion(BRUGWERK_VERSION);
#else
    return FourPartVersion("0");
#endif
}

}  // namespace brugwerk::window
