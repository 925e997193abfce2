/*
 * Converts between Gregorian dates and a day count from 1 January 1970. Years are counted from 1
 * March, so each leap day falls at the end of a counted year, and they are grouped in 400-year
 * eras of 146097 days. DaysFromCivil and CivilFromDays are inverses of each other.
 */
#include "base/Calendar.h"

namespace base {

long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    // January and February count as months of the previous year, e.g. 1970-01-01 becomes year
    // 1969.
    year -= month <= 2;
    // Rounds toward minus infinity so that years below 0 fall in the lower era, keeping yearOfEra
    // in 0-399.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Day within the March-based year: March 1 is 0, and 1 January gives (153*10+2)/5 = 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 this gives era 4 and dayOfEra 135080, and 4*146097+135080 = 719468, so the
    // result is 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;
    // The same floor division, so that negative day counts land in the lower era.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the next civil year, which undoes the shift in DaysFromCivil.
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2));
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace base
