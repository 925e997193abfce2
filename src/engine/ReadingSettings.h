// The number and date reading settings of a run: the system's regional
// settings with the date format, date separator, thousand and decimal
// separator replaced from the run data.
#pragma once

#include <string>

namespace brugwerk {

struct TReadingSettings {
    std::string DateFormat;          // e.g. "dd-mm-yyyy"
    char DateSeparator = ' ';        // first of '-', '/', '\' in the format, else a blank
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';
    char TimeSeparator = ':';
};

// The system's settings. Numbers follow the numeric locale named by the
// environment (LC_ALL, LC_NUMERIC, LANG, in the usual order of precedence),
// or the C locale when none is named or the named one is not installed. A
// separator the locale gives as more than one byte (or not at all) keeps the
// default above. The process locale is neither read nor changed.
TReadingSettings SystemReadingSettings();

// The run's settings: the system's, with the date format taken over, the
// date separator found in it, and the first character of each separator text
// that is not empty.
TReadingSettings MakeReadingSettings(const std::string& dateFormat,
                                     const std::string& thousandSeparator,
                                     const std::string& decimalSeparator);

}  // namespace brugwerk
