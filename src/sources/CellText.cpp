/*
 * Formats spreadsheet cell values as display text: numbers in a general format with 15 significant
 * digits and a chosen decimal separator, serial date numbers as "dd-mm-yyyy" with an optional
 * time, and Booleans as WAAR or ONWAAR; it also decides whether a number format shows a date.
 * StoredNumberText copies a plain stored decimal when general format would leave it unchanged, and
 * otherwise parses it and formats it through NumberText, which rounds via SignificantDigits.
 * SerialDateText splits a serial into days and seconds, shifts the days to the program's day count
 * and builds the text with DateText.
 */
#include "sources/CellText.h"

#include "base/Calendar.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace brugwerk {

namespace {

// Both the rounding and the switch to exponent form depend on this count.
constexpr int Precision = 15;

// Writes the digits (no dot) and decimal exponent of `value` rounded to 15
// significant digits, trailing zeros removed. value must be finite, not 0.
void SignificantDigits(double value, std::string& digits, int& exponent) {
    char buffer[64];
    // Scientific notation with 14 digits after the dot gives exactly 15 significant digits,
    // already rounded by to_chars.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, Precision - 1);
    // buffer holds "d.ddddddddddddddde[+-]xx"
    const char* end = result.ptr;
    const char* e = static_cast<const char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(end - buffer)));
    digits.clear();
    for (const char* p = buffer; p < e; ++p) {
        if (*p != '.') digits += *p;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = 0;
    // from_chars does not accept a '+', so it is skipped; a '-' stays and is parsed as part of the
    // exponent.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char DecimalSeparatorOf(std::string_view setting) {
    return setting.empty() ? '.' : setting.front();
}

std::string NumberText(double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Zero is handled here because SignificantDigits needs a nonzero value; -0 also prints as "0".
    if (value == 0) return "0";

    std::string digits;
    int exponent = 0;
    SignificantDigits(value, digits, exponent);

    std::string text;
    if (value < 0) text += '-';
    const int count = static_cast<int>(digits.size());
    // Exponents from -5 to 14 are written positionally, all others in exponent form:
    // 123456789012345678 rounds to digits "123456789012346" with exponent 17 and prints as
    // 1,23456789012346E17 with ','.
    if (exponent >= -5 && exponent < Precision) {
        if (exponent < 0) {
            text += '0';
            text += decimalSeparator;
            // For 0.00123 the digits are "123" and the exponent is -3, so two zeros follow "0,"
            // before the digits.
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else if (count <= exponent + 1) {
            text += digits;
            // For 1200 the digits are "12" and the exponent is 3, so two zeros are appended.
            text.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            // For 12.5 the digits are "125" and the exponent is 1, so the first two digits come
            // before the separator.
            text.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            text += decimalSeparator;
            text.append(digits, static_cast<std::size_t>(exponent + 1));
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += 'E';
        // std::to_string writes no plus sign and no padding, giving "E17" or "E-6".
        text += std::to_string(exponent);
    }
    return text;
}

std::optional<std::string> StoredNumberText(std::string_view stored, char decimalSeparator) {
    // Fast path: a plain decimal that general format would write unchanged.
    // Workbooks store numbers as their shortest round-trip text, so most
    // values take it.
    std::size_t i = 0;
    const std::size_t n = stored.size();
    // The fast path scans an optional '-', then the integer digits, then an optional fraction.
    bool negative = n > 0 && stored[0] == '-';
    if (negative) ++i;
    std::size_t intStart = i;
    while (i < n && IsDigit(stored[i])) ++i;
    std::size_t intDigits = i - intStart;
    // One to 15 integer digits, with no leading zero unless the integer part is the single digit
    // "0".
    bool plain = intDigits > 0 && intDigits <= static_cast<std::size_t>(Precision) &&
                 !(intDigits > 1 && stored[intStart] == '0');
    std::size_t dot = std::string_view::npos;
    if (plain && i < n && stored[i] == '.') {
        dot = i++;
        std::size_t fracStart = i;
        while (i < n && IsDigit(stored[i])) ++i;
        std::size_t fracDigits = i - fracStart;
        bool leadingZeroInt = intDigits == 1 && stored[intStart] == '0';
        std::size_t significant = intDigits + fracDigits;
        if (leadingZeroInt) {
            // 0.000123: the zeros after the dot are not significant, and
            // more than four of them switch general format to scientific.
            std::size_t zeros = 0;
            while (fracStart + zeros < i && stored[fracStart + zeros] == '0') ++zeros;
            significant = fracDigits - zeros;
            // "0.000001" has five zeros, so it takes the slow path and becomes "1E-6"; "0.00001"
            // stays as it is.
            if (zeros > 4) plain = false;
        }
        // A dot with no digits after it, a trailing zero or more than 15 significant digits goes
        // to the slow path, so "1.50" becomes "1,5" with ','.
        if (fracDigits == 0 || stored[i - 1] == '0' || significant > static_cast<std::size_t>(Precision)) {
            plain = false;
        }
    }
    if (plain && i == n) {
        // Text made only of '-', '0' and '.' that passed the checks, such as "-0", prints as "0".
        bool zero = stored.find_first_not_of("-0.") == std::string_view::npos;
        if (zero) return std::string("0");
        std::string text(stored);
        // Only the dot changes: "-12.5" with ',' gives "-12,5".
        if (dot != std::string_view::npos) text[dot] = decimalSeparator;
        return text;
    }

    double value = 0;
    const char* first = stored.data();
    const char* last = first + n;
    // from_chars does not take a leading '+', which is valid in xsd:double.
    if (first < last && *first == '+') ++first;
    auto result = std::from_chars(first, last, value);
    // Text that does not parse in full, such as "1e400" (out of range), "12abc" or an empty
    // string, yields nullopt unless it is one of the three spellings below.
    if (result.ec != std::errc() || result.ptr != last || first == last) {
        if (stored == "INF" || stored == "-INF" || stored == "NaN") {
            return stored == "NaN" ? std::string("NAN") : std::string(stored);
        }
        return std::nullopt;
    }
    // The slow path re-formats the parsed value, so "1.0E3" becomes "1000".
    return NumberText(value, decimalSeparator);
}

std::string DateText(int year, int month, int day, int hour, int minute, int second) {
    // Written by hand: this runs for every date cell of a sheet.
    auto put = [](char* at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            at[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    // Negative parts become 0 and the rest is reduced modulo the field width so the digits fit:
    // year 12345 is written as 2345.
    auto clamp = [](int value, int limit) { return value < 0 ? 0 : value % limit; };
    char buffer[19] = {'d', 'd', '-', 'm', 'm', '-', 'y', 'y', 'y', 'y', ' ', 'h', 'h', ':', 'n', 'n', ':', 's', 's'};
    put(buffer, clamp(day, 100), 2);
    put(buffer + 3, clamp(month, 100), 2);
    put(buffer + 6, clamp(year, 10000), 4);
    // A time of exactly midnight is left out, and only the ten date characters are returned.
    if (hour == 0 && minute == 0 && second == 0) return std::string(buffer, 10);
    put(buffer + 11, clamp(hour, 100), 2);
    put(buffer + 14, clamp(minute, 100), 2);
    put(buffer + 17, clamp(second, 100), 2);
    return std::string(buffer, sizeof buffer);
}

std::optional<std::string> SerialDateText(double serial, bool date1904) {
    // 1-1-1900 up to 31-12-9999 in the 1900 system; the 1904 system starts
    // 1462 days later.
    const double maximum = date1904 ? 2957003.0 : 2958466.0;
    // The negated comparison also rejects NaN.
    if (!(serial >= 0 && serial < maximum)) return std::nullopt;

    // Rounding to whole seconds before splitting means serial 1.5 gives 129600 seconds, which is
    // day 1 at 12:00:00, and a time just short of midnight moves to the next day.
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    int secondOfDay = static_cast<int>(seconds % 86400);
    int hour = secondOfDay / 3600;
    int minute = secondOfDay / 60 % 60;
    int second = secondOfDay % 60;

    // Days since 30-12-1899, the zero of the program's date-time values.
    long long oleDays = 0;
    if (date1904) {
        oleDays = days + 1462;
    } else if (days == 60) {
        // Excel counts 1900 as a leap year; the day it invented keeps its name.
        return DateText(1900, 2, 29, hour, minute, second);
    } else if (days >= 1 && days < 60) {
        // Below the invented day, the serial count is one day behind the program's day count; from
        // day 61 on the two counts match.
        oleDays = days + 1;
    } else {
        // A serial below 1 lands on day 0 with only its time of day.
        oleDays = days;   // 0: a time of day alone
    }

    int year = 0, month = 0, day = 0;
    base::CivilFromDays(oleDays - 25569, year, month, day);   // 25569: 30-12-1899 to 1-1-1970
    return DateText(year, month, day, hour, minute, second);
}

std::string BooleanText(bool value) { return value ? "WAAR" : "ONWAAR"; }

// Only these two ranges of built-in format ids count as date formats.
bool IsBuiltInDateFormat(int numberFormatId) {
    return (numberFormatId >= 14 && numberFormatId <= 22) ||
           (numberFormatId >= 45 && numberFormatId <= 47);
}

// Scans the format code, skipping quoted text, bracketed sections and characters escaped by '\',
// '_' or '*'; the first remaining d, m, y, h or s makes it a date. "[h]:mm" is a date because of
// the 'm' after the bracket, and #,##0 "dag" is not. An unclosed quote or bracket gives false.
bool IsDateFormatCode(std::string_view code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        switch (c) {
        case '"': {
            std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
            break;
        }
        case '[': {
            std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
            break;
        }
        case '\\':
        case '_':
        case '*':
            // "\d" therefore does not count as a date letter.
            ++i;   // the next character is literal, padding or fill
            break;
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

}  // namespace brugwerk
