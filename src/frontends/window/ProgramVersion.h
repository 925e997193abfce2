// The program's file version as the window shows it: four numbers joined
// with dots (the build's version, completed with zeros), e.g. "0.1.0.0".
#pragma once

#include <string>
#include <string_view>

namespace brugwerk::window {

// `version` ("1.2" or "1.2.3.4") as four numbers; missing parts are 0, parts
// past the fourth are dropped.
std::string FourPartVersion(std::string_view version);

// The version of this build.
std::string FileVersion();

}  // namespace brugwerk::window
