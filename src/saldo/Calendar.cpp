/*
 * Converts between calendar fields and Date, a count of days whose fraction is the time of day,
 * and reads and writes ISO-style text. DateFromCalendar validates its input and rejects it with
 * nullopt. CalendarFromDate rounds to whole seconds, and DateText and ParseIsoDate build on these
 * two.
 */
#include "saldo/Calendar.h"

#include <cmath>
#include <cstdio>

#include "base/Calendar.h"

namespace saldo {

using base::CivilFromDays;
using base::DaysFromCivil;
using base::DaysInMonth;

namespace {

// Days between 1970-01-01 and 1899-12-30.
constexpr long long EpochOffset = 25569;

}  // namespace

namespace {

// Reads exactly `count` digits at `position`.
bool Digits(const std::string& text, std::size_t position, std::size_t count, int& value) {
    // Bounds are checked before any character is read; on failure, value may hold a partial
    // number.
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
    // Years 1 to 9999, days within the month and seconds up to 59 are accepted; anything else
    // gives nullopt.
    if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
        date.Day > DaysInMonth(date.Year, date.Month) || date.Hour < 0 || date.Hour > 23 || date.Minute < 0 ||
        date.Minute > 59 || date.Second < 0 || date.Second > 59) {
        return std::nullopt;
    }
    const long long days = DaysFromCivil(date.Year, static_cast<unsigned>(date.Month),
                                         static_cast<unsigned>(date.Day)) + EpochOffset;
    // Example: 06:00:00 gives 21600 / 86400 = 0.25, which is added to the day number.
    const double time = (date.Hour * 3600 + date.Minute * 60 + date.Second) / 86400.0;
    return Date{static_cast<double>(days) + time};
}

CalendarDate CalendarFromDate(Date date) {
    CalendarDate result;
    double whole = std::floor(date.Days);
    // Rounding can reach a full day: a fraction of 0.999999999 gives 86400 seconds, which becomes
    // 00:00:00 of the next day.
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
    // Exact midnight prints the date alone, which ParseIsoDate reads back as the same value.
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
    // The length check follows the first Digits call, which already needs four characters, and
    // guards text[4] and text[7].
    if (!Digits(text, 0, 4, date.Year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, date.Month) ||
        text[7] != '-' || !Digits(text, 8, 2, date.Day)) {
        return std::nullopt;
    }
    // Beyond ten characters a time must follow after a space or T: hours and minutes, optionally
    // seconds, so only lengths 16 and 19 pass.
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
    // Range checks, such as day 30 in month 02, are left to DateFromCalendar.
    return DateFromCalendar(date);
}

}  // namespace saldo
