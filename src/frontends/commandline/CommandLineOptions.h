// The options of an unattended run, read from the parameters after the three
// positional ones: definition file, administration, source.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brugwerk {

struct TCommandLineOptions {
    std::optional<std::string> WorksheetOrDelimiter;        // "-wbnst"
    std::vector<std::string> Extensions{".xls", ".xlsx"};   // "-ef", split at "|"
    std::string DateFormat;                                 // "-df"
    std::string ThousandSeparator;                          // "-nduf"
    std::string DecimalSeparator;                           // "-ndef"
    bool FilterBlankRows = true;                            // false with "-nswr"
};

// Reads the options from `parameters` (the program's parameters without the
// program name, so position 4 is index 3). Every position from 4 on is
// examined, option values included, so a value that equals an option name
// also acts as that option; the last occurrence of an option counts; an
// option's value is the next parameter, empty when there is none; other
// parameters are ignored.
TCommandLineOptions ParseOptions(const std::vector<std::string>& parameters);

// The entries of `directory` to import, in the order the file system gives
// them: no hidden entries, no subdirectories or other entries that are not
// files (a link to a file counts as one), and only those whose extension
// (from the last dot, dot included) equals one of `extensions` without regard
// to case. Paths are the directory, a path delimiter and the entry name.
std::vector<std::string> FilesToImport(const std::string& directory,
                                       const std::vector<std::string>& extensions);

}  // namespace brugwerk
