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

// Runs the invocation for `parameters` (without the program name). Gives 0
// when every file was run (failed rows included). Gives 1, with the text in
// the log and on `errors`, when something was not done: an end condition
// (server not installed, definition or source missing, definition
// unreadable), a file skipped (mode not found, unknown kind), an
// administration that could not be opened, or any other error that ended
// the invocation.
int RunCommandLine(const std::vector<std::string>& parameters, std::ostream& errors);

}  // namespace brugwerk
