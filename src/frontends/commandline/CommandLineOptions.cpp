/*
 * Turns the parameters after the three positional ones into a TCommandLineOptions and lists the
 * files of a directory to import. ParseOptions splits the "-ef" value with SplitList, and
 * FilesToImport matches each file's extension against those parts with EqualIgnoringCase, so the
 * parsed list decides which files a directory run takes.
 */
#include "frontends/commandline/CommandLineOptions.h"

#include <filesystem>
#include <string_view>

namespace brugwerk {

namespace {

// Splits at every "|" and keeps empty parts: "" gives one empty part, and ".xls||.csv" gives
// ".xls", "" and ".csv". The last part runs to the end because bar is npos there and substr then
// takes the rest.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        std::string::size_type bar = list.find('|', start);
        parts.push_back(list.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

// Lowers only ASCII A to Z, so ".XLSX" equals ".xlsx", but any other bytes must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

TCommandLineOptions ParseOptions(const std::vector<std::string>& parameters) {
    TCommandLineOptions options;
    // Starts at index 3, the fourth parameter. A value such as "-nswr" given after "-df" is taken
    // as the date format and is then also read as an option.
    for (std::size_t i = 3; i < parameters.size(); ++i) {
        const std::string& name = parameters[i];
        const std::string value = i + 1 < parameters.size() ? parameters[i + 1] : std::string();
        if (name == "-wbnst") {
            options.WorksheetOrDelimiter = value;
        } else if (name == "-ef") {
            options.Extensions = SplitList(value);
        } else if (name == "-df") {
            options.DateFormat = value;
        } else if (name == "-nduf") {
            options.ThousandSeparator = value;
        } else if (name == "-ndef") {
            options.DecimalSeparator = value;
        } else if (name == "-nswr") {
            options.FilterBlankRows = false;
        }
    }
    return options;
}

std::vector<std::string> FilesToImport(const std::string& directory,
                                       const std::vector<std::string>& extensions) {
    std::vector<std::string> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // The empty check keeps front() from reading past the end.
        if (name.empty() || name.front() == '.') continue;
        // Only files: no subdirectories, and nothing that would block or
        // fail on reading, such as a named pipe or a dangling link.
        std::error_code error;
        if (!entry.is_regular_file(error)) continue;
        // The extension starts at the last dot: "data.backup.xlsx" gives ".xlsx". A name without a
        // dot is skipped.
        std::string::size_type dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        const std::string_view extension = std::string_view(name).substr(dot);
        for (const std::string& wanted : extensions) {
            if (EqualIgnoringCase(extension, wanted)) {
                // The directory is joined to the name with "/" as given, so "dir/" yields
                // "dir//a.xls".
                files.push_back(directory + "/" + name);
                break;
            }
        }
    }
    return files;
}

}  // namespace brugwerk
