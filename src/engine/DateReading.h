// Reading dates and times of day from cell text, and the date-time value the
// server takes: a double counting days since 30 December 1899, the time of
// day as its fraction.
#pragma once

#include "engine/Clock.h"
#include "engine/ReadingSettings.h"

#include <optional>
#include <string_view>

namespace brugwerk {

enum class TDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order a date format gives: the first of the letters d, m, y and e
// (either case) decides: d day-month-year, m month-day-year, y or e
// year-month-day; a format without any of them reads month-day-year.
TDateOrder DateOrderOf(std::string_view dateFormat);

// Days since 30 December 1899 for a calendar date of the years 1 to 9999;
// nothing for a date that does not exist (31 February, month 13, ...).
std::optional<double> EncodeDate(int year, int month, int day);

// Reads a date, a date followed by a time of day, or a time of day alone.
//
// A date is two or three whole numbers of at most four digits, separated by
// the settings' date separator and ordered by DateOrderOf. With two numbers
// the year is left out and `today`'s year is taken; in year-month-day order
// the two are then month and day. A time of day is "hh:nn" or "hh:nn:ss"
// with the settings' time separator, hours 0-23. Blanks may surround the
// text and stand between date and time.
//
// A year of one or two digits is placed in the hundred years that run from
// fifty years before `today`'s year to 49 years after it (in 2025: 75 is
// 1975, 74 is 2074), so that both recent birth dates and dates a few decades
// ahead read as meant. A year written with three or four digits is taken as
// written.
//
// The value of a date before 30 December 1899 that has a time of day counts
// the time away from zero (-1.25 is 29 December 1899, 06:00), as the server's
// date type does.
//
// Returns nothing when the text is not such a date or time or names a date
// or time that does not exist.
std::optional<double> ReadDate(std::string_view text, const TReadingSettings& settings,
                               const TLocalDateTime& today);

}  // namespace brugwerk
