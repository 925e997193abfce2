#include "engine/ReadingSettings.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace brugwerk {

namespace {

// The separator when the locale gives exactly one byte, else `fallback`.
char SingleByte(const char* text, char fallback) {
    return text != nullptr && std::strlen(text) == 1 ? text[0] : fallback;
}

}  // namespace

TReadingSettings SystemReadingSettings() {
    TReadingSettings settings;
    // An empty name makes newlocale consult the environment; newlocale
    // leaves the locale of the process (setlocale) alone, which other code
    // may rely on.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) {
        numeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    }
    if (numeric != static_cast<locale_t>(0)) {
        settings.DecimalSeparator = SingleByte(nl_langinfo_l(RADIXCHAR, numeric), settings.DecimalSeparator);
        settings.ThousandSeparator = SingleByte(nl_langinfo_l(THOUSEP, numeric), settings.ThousandSeparator);
        freelocale(numeric);
    }
    return settings;
}

TReadingSettings MakeReadingSettings(const std::string& dateFormat,
                                     const std::string& thousandSeparator,
                                     const std::string& decimalSeparator) {
    TReadingSettings settings = SystemReadingSettings();
    settings.DateFormat = dateFormat;
    settings.DateSeparator = ' ';
    for (char candidate : {'-', '/', '\\'}) {
        if (dateFormat.find(candidate) != std::string::npos) {
            settings.DateSeparator = candidate;
            break;
        }
    }
    if (!thousandSeparator.empty()) settings.ThousandSeparator = thousandSeparator[0];
    if (!decimalSeparator.empty()) settings.DecimalSeparator = decimalSeparator[0];
    return settings;
}

}  // namespace brugwerk
