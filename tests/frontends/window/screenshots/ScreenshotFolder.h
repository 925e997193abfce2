// Where the screenshot program saves its pictures: the folder given on its
// command line, else screenshots/ in the build folder.
#pragma once

#include <string>

namespace brugwerk::test {

std::string& ScreenshotFolder();

}  // namespace brugwerk::test
