// The unattended front end: runs an import definition over one source file
// or over every matching file of a directory, logging to a file in the
// application-data folder and to the console.
//
//     brugwerk DEFINITIE ADMINISTRATIE BRON [opties]
//
// Options: "-wbnst" worksheet name (workbook) or delimiter code (text file),
// "-ef" extensions for directory mode (".xls|.xlsx"), "-df" date format,
// "-nduf" thousand separator, "-ndef" decimal separator, "-nswr" keep blank
// rows.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace brugwerk {

// Runs the invocation for `parameters` (without the program name). The end
// conditions it handles (server not installed, definition or source missing,
// definition unreadable) are logged and give 0, as does a finished run. Any
// other error is logged, written to `errors` and gives 1.
int RunCommandLine(const std::vector<std::string>& parameters, std::ostream& errors);

}  // namespace brugwerk
