// Dates of the contract (days since 30 December 1899, the time of day as
// fraction) to and from the calendar and ISO 8601 text.
#pragma once

#include <optional>
#include <string>

#include "saldo/Saldo.h"

namespace saldo {

struct CalendarDate {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// nullopt when the date does not exist (month 13, 30 February, ...).
std::optional<Date> DateFromCalendar(const CalendarDate& date);
CalendarDate CalendarFromDate(Date date);

// "2024-01-31", with " 13:45:00" when the date has a time of day.
std::string DateText(Date date);

// Reads "jjjj-mm-dd", optionally followed by " uu:mm" or " uu:mm:ss" (or
// with "T" for the blank); nullopt for anything else.
std::optional<Date> ParseIsoDate(const std::string& text);

}  // namespace saldo
