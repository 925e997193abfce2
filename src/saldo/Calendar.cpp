#include "saldo/Calendar.h"

#include <cmath>
#include <cstdio>

namespace saldo {

namespace {

// Days between 1970-01-01 and 1899-12-30.
constexpr long long EpochOffset = 25569;

}  // namespace

long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2));
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

namespace {

// Reads exactly `count` digits at `position`.
bool Digits(const std::string& text, std::size_t position, std::size_t count, int& value) {
    if (position + count > text.size()) return false;
    value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<Date> DateFromCalendar(const CalendarDate& date) {
    if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
        date.Day > DaysInMonth(date.Year, date.Month) || date.Hour < 0 || date.Hour > 23 || date.Minute < 0 ||
        date.Minute > 59 || date.Second < 0 || date.Second > 59) {
        return std::nullopt;
    }
    const long long days = DaysFromCivil(date.Year, static_cast<unsigned>(date.Month),
                                         static_cast<unsigned>(date.Day)) + EpochOffset;
    const double time = (date.Hour * 3600 + date.Minute * 60 + date.Second) / 86400.0;
    return Date{static_cast<double>(days) + time};
}

CalendarDate CalendarFromDate(Date date) {
    CalendarDate result;
    double whole = std::floor(date.Days);
    long long seconds = std::llround((date.Days - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds = 0;
    }
    CivilFromDays(static_cast<long long>(whole) - EpochOffset, result.Year, result.Month, result.Day);
    result.Hour = static_cast<int>(seconds / 3600);
    result.Minute = static_cast<int>(seconds / 60 % 60);
    result.Second = static_cast<int>(seconds % 60);
    return result;
}

std::string DateText(Date date) {
    const CalendarDate calendar = CalendarFromDate(date);
    char buffer[48];
    if (calendar.Hour == 0 && calendar.Minute == 0 && calendar.Second == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", calendar.Year, calendar.Month, calendar.Day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", calendar.Year, calendar.Month,
                      calendar.Day, calendar.Hour, calendar.Minute, calendar.Second);
    }
    return buffer;
}

std::optional<Date> ParseIsoDate(const std::string& text) {
    CalendarDate date;
    if (!Digits(text, 0, 4, date.Year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, date.Month) ||
        text[7] != '-' || !Digits(text, 8, 2, date.Day)) {
        return std::nullopt;
    }
    if (text.size() > 10) {
        if ((text[10] != ' ' && text[10] != 'T') || !Digits(text, 11, 2, date.Hour) || text.size() < 16 ||
            text[13] != ':' || !Digits(text, 14, 2, date.Minute)) {
            return std::nullopt;
        }
        if (text.size() > 16 && (text[16] != ':' || !Digits(text, 17, 2, date.Second) || text.size() != 19)) {
            return std::nullopt;
        }
        if (text.size() != 16 && text.size() != 19) return std::nullopt;
    }
    return DateFromCalendar(date);
}

}  // namespace saldo
