// How a workbook value becomes the text of a grid cell. All readers share
// these rules, so a value reads the same from .xlsx and .xls:
//
//  - Numbers in general format, as Excel hands them to an automation client
//    and the program formats them: rounded to 15 significant digits, no
//    trailing zeros, no thousand separator, the given decimal separator.
//    Fixed notation while the integer part has at most 15 digits and the
//    magnitude is at least 0.00001, else scientific as "1,5E-6" or "1E20"
//    (mantissa, "E", exponent without "+" and without leading zeros).
//    Negative zero is "0".
//  - Dates (numbers whose cell format is a date or time format) as
//    "dd-mm-yyyy", followed by " hh:nn:ss" (24-hour clock) when the time,
//    rounded to the second, is not midnight. A value below 1 (a time of day
//    alone) carries the date 30-12-1899, the zero date of the program's
//    date-time values. The 1900 date system keeps Excel's fictitious
//    29-02-1900 (serial 60) as that text. A serial outside the years
//    1900-9999 is written as a number instead.
//  - Booleans as "WAAR" and "ONWAAR", as a Dutch Excel shows them.
//  - Text and error values ("#N/A", "#DEEL/0!" ...) as stored in the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brugwerk {

// The decimal separator of a reading setting: its first character, or the
// system's ('.') when the setting is empty.
char DecimalSeparatorOf(std::string_view setting);

// General-format text of a number.
std::string NumberText(double value, char decimalSeparator);

// General-format text of a number stored as text in a workbook (the
// shortest text that reads back as the double). Empty optional when the
// text is not a number.
std::optional<std::string> StoredNumberText(std::string_view stored, char decimalSeparator);

// Date text of a serial date of the workbook's date system (1900, or 1904
// when `date1904`). Empty optional when the serial is outside 1900-9999.
std::optional<std::string> SerialDateText(double serial, bool date1904);

// Date text of a calendar date; the time is written unless it is midnight.
std::string DateText(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

std::string BooleanText(bool value);

// True for the built-in number formats that show a date or a time
// (14-22 and 45-47).
bool IsBuiltInDateFormat(int numberFormatId);

// True when a custom format code shows a date or time: it holds one of
// d, m, y, h, s (either case) outside quoted text, bracketed sections
// ("[Red]", "[$-413]", "[h]"), escaped characters and fill or padding
// characters.
bool IsDateFormatCode(std::string_view code);

}  // namespace brugwerk
