// The organisations of the end-to-end import benchmark: row r (0-based) of
// the workbook that bench_make_relaties writes and of the table that
// bench_sqlite_floor fills. Both build their rows here, so that they store
// exactly the same values.
#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace relatiebench {

// The workbook's header row, which is also the mapping's field names.
inline constexpr std::array<const char*, 10> Headers = {
    "Organisatienr.", "Naam", "Zoeknaam", "Straat", "Postcode", "Stad", "Land", "Taal", "Telefoon", "E-mail"};

// One organisation. The nine text fields are the columns that follow the number, in the order of
// Headers.
struct Relatie {
    long Number;  // written as a number cell
    std::string Name, SearchName, Street, PostalCode, City, Country, Language, Phone, Email;
};

inline Relatie MakeRelatie(long r) {
    static const char* const Surnames[] = {"De Vries", "Jansen", "Bakker", "Visser", "Smit", "Meijer",
                                           "De Boer", "Mulder", "De Groot", "Bos", "Vos", "Peters",
                                           "Hendriks", "Van Dijk", "Dekker", "Brouwer", "Claes", "Peeters"};
    static const char* const Trades[] = {"Bakkerij", "Installatiebedrijf", "Transport", "Adviesbureau",
                                         "Drukkerij", "Garage", "Hoveniers", "Schildersbedrijf", "Tandartsen",
                                         "Groothandel", "Bouwbedrijf", "Kapsalon"};
    static const char* const Forms[] = {"B.V.", "V.O.F.", "", "en Zn.", "N.V."};
    static const char* const Streets[] = {"Kerkstraat", "Dorpsstraat", "Stationsweg", "Molenweg", "Schoolstraat",
                                          "Julianastraat", "Beatrixlaan", "Industrieweg", "Marktplein", "Hoofdstraat"};
    struct Place {
        const char* City;
        const char* Country;
        const char* Language;
        const char* Dialling;
    };
    // Because 7 and 12 share no factor, (r * 7) % 12 visits every place once in any 12 consecutive
    // rows.
    static const Place Places[] = {
        {"Amsterdam", "NL", "NL", "020"}, {"Rotterdam", "NL", "NL", "010"}, {"Utrecht", "NL", "NL", "030"},
        {"Zwolle", "NL", "NL", "038"},    {"Groningen", "NL", "NL", "050"}, {"Eindhoven", "NL", "NL", "040"},
        {"Antwerpen", "BE", "NL", "03"},  {"Gent", "BE", "NL", "09"},       {"Aachen", "DE", "DE", "0241"},
        {"Lille", "FR", "FR", "0320"},    {"London", "GB", "EN", "020"},    {"Arnhem", "NL", "NL", "026"},
    };

    const char* surname = Surnames[r % 18];
    const char* trade = Trades[(r / 18) % 12];
    const char* form = Forms[(r / 7) % 5];
    const Place& place = Places[(r * 7) % 12];
    char buffer[160];

    Relatie relatie;
    // Number is r + 1, so numbers start at 1 and never repeat.
    relatie.Number = r + 1;
    // An empty form adds nothing, so the name gets no trailing space.
    relatie.Name = std::string(trade) + " " + surname + (*form != '\0' ? std::string(" ") + form : std::string());
    // %.8s keeps at most eight characters of the surname. ASCII letters are then upper-cased and
    // spaces become underscores, so "De Vries" with number 1 gives "DE_VRIES000001".
    std::snprintf(buffer, sizeof buffer, "%.8s%06ld", surname, r + 1);
    for (char* c = buffer; *c != '\0'; ++c) {
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
        if (*c == ' ') *c = '_';
    }
    relatie.SearchName = buffer;
    // The house number runs from 1 to 180 and gets the suffix "a" when r is a multiple of 9.
    std::snprintf(buffer, sizeof buffer, "%s %ld%s", Streets[(r / 3) % 10], 1 + r % 180, r % 9 == 0 ? "a" : "");
    relatie.Street = buffer;
    // Four digits in 1000..9999, followed by two letters taken from r % 26 and (r / 26) % 26.
    std::snprintf(buffer, sizeof buffer, "%04ld %c%c", 1000 + (r * 37) % 9000, 'A' + static_cast<char>(r % 26),
                  'A' + static_cast<char>((r / 26) % 26));
    relatie.PostalCode = buffer;
    relatie.City = place.City;
    relatie.Country = place.Country;
    relatie.Language = place.Language;
    std::snprintf(buffer, sizeof buffer, "%s-%07ld", place.Dialling, (r * 7919) % 10000000);
    relatie.Phone = buffer;
    std::string domain;
    // The domain is the surname lower-cased with its spaces dropped, so "De Groot" gives
    // "degroot".
    for (const char* c = surname; *c != '\0'; ++c) {
        if (*c != ' ') domain += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    // Only a country starting with N gets "nl" and only one starting with B gets "be"; DE, FR and
    // GB all get "eu".
    std::snprintf(buffer, sizeof buffer, "info@%s%ld.%s", domain.c_str(), r + 1,
                  place.Country[0] == 'N' ? "nl" : (place.Country[0] == 'B' ? "be" : "eu"));
    relatie.Email = buffer;
    return relatie;
}

}  // namespace relatiebench
