/*
 * Parses date and time cell text by hand, using a small cursor class that can remember and rewind
 * its position. ReadDate reads the first number and then decides between a time alone and a date
 * of two or three numbers. It orders the numbers with DateOrderOf, places short years with
 * PlaceTwoDigitYear, validates through EncodeDate and adds an optional time. Every path that meets
 * unexpected text returns nothing rather than throwing.
 */
#include "engine/DateReading.h"

#include "base/Calendar.h"

#include <cctype>

namespace brugwerk {

namespace {

// Caps a number at four digits, so a long run of digits cannot overflow int.
constexpr int MaxDigits = 4;

// A left-to-right reader over the text.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::size_t Position() const { return pos_; }
    void Rewind(std::size_t position) { pos_ = position; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    // Only the space character counts as a blank; a tab stops the reader.
    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    // Looks `ahead` characters past the cursor without moving it.
    bool PeekDigit(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() &&
               std::isdigit(static_cast<unsigned char>(text_[pos_ + ahead])) != 0;
    }

    bool Take(char c) {
        if (!Peek(c)) return false;
        ++pos_;
        return true;
    }

    // A whole number of 1 to MaxDigits digits; `digits` receives its length.
    std::optional<int> Number(int& digits) {
        int value = 0;
        digits = 0;
        while (PeekDigit()) {
            // A fifth digit rejects the whole number. The cursor is left where it stopped, and
            // callers treat the result as a failure.
            if (++digits > MaxDigits) return std::nullopt;
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "hh:nn" or "hh:nn:ss" as a fraction of a day.
std::optional<double> ReadTime(Scanner& scan, char separator) {
    int digits = 0;
    std::optional<int> hour = scan.Number(digits);
    // The separator is required after the hour; seconds are optional.
    if (!hour || !scan.Take(separator)) return std::nullopt;
    std::optional<int> minute = scan.Number(digits);
    if (!minute) return std::nullopt;
    int second = 0;
    if (scan.Take(separator)) {
        std::optional<int> seconds = scan.Number(digits);
        if (!seconds) return std::nullopt;
        second = *seconds;
    }
    // The range checks come after reading, so "24:00" or "10:60" fail. Example: "10:30" gives
    // (36000 + 1800) / 86400 = 0.4375.
    if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
    return (*hour * 3600.0 + *minute * 60.0 + second) / 86400.0;
}

int PlaceTwoDigitYear(int year, int currentYear) {
    // With a current year of 2030 the window starts at 1980: 85 becomes 1985, while 79 becomes
    // 1979, which lies before 1980 and so moves to 2079.
    const int windowStart = currentYear - 50;
    year += windowStart / 100 * 100;
    if (year < windowStart) year += 100;
    return year;
}

}  // namespace

TDateOrder DateOrderOf(std::string_view dateFormat) {
    // Scans until the first recognised letter; any other character, such as a separator, is
    // skipped.
    for (char c : dateFormat) {
        switch (c) {
            case 'd': case 'D': return TDateOrder::DayMonthYear;
            case 'm': case 'M': return TDateOrder::MonthDayYear;
            case 'y': case 'Y': case 'e': case 'E': return TDateOrder::YearMonthDay;
            default: break;
        }
    }
    return TDateOrder::MonthDayYear;
}

std::optional<double> EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > base::DaysInMonth(year, month)) return std::nullopt;
    // Day numbers are differences of civil day counts, so the base date gives 0 and the next day
    // gives 1.
    return static_cast<double>(base::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               base::DaysFromCivil(1899, 12, 30));
}

std::optional<double> ReadDate(std::string_view text, const TReadingSettings& settings,
                               const TLocalDateTime& today) {
    Scanner scan(text);
    scan.SkipBlanks();
    const std::size_t start = scan.Position();

    int firstDigits = 0;
    std::optional<int> first = scan.Number(firstDigits);
    if (!first) return std::nullopt;

    // A time separator right after the first number means the text starts with a time. Rewinding
    // lets ReadTime parse the hour again.
    if (scan.Peek(settings.TimeSeparator)) {
        // A time of day alone.
        scan.Rewind(start);
        std::optional<double> time = ReadTime(scan, settings.TimeSeparator);
        scan.SkipBlanks();
        if (!time || !scan.AtEnd()) return std::nullopt;
        return time;
    }

    int digits = 0;
    if (!scan.Take(settings.DateSeparator)) return std::nullopt;
    std::optional<int> second = scan.Number(digits);
    if (!second) return std::nullopt;

    std::optional<int> third;
    int thirdDigits = 0;
    const std::size_t afterSecond = scan.Position();
    // A separator only leads to a third number when a digit follows it, so a blank before a time
    // stays between date and time.
    if (scan.Peek(settings.DateSeparator) && scan.PeekDigit(1)) {
        scan.Take(settings.DateSeparator);
        third = scan.Number(thirdDigits);
        if (!third) return std::nullopt;
        // With a blank as date separator, "1 2 10:30" is a date without a
        // year followed by a time: the number belongs to the time.
        if (scan.Peek(settings.TimeSeparator)) {
            third.reset();
            scan.Rewind(afterSecond);
        }
    }

    const TDateOrder order = DateOrderOf(settings.DateFormat);
    int year = today.Year;
    // The year defaults to today's year counted as four digits, so it is never windowed.
    int yearDigits = MaxDigits;
    int month = 0;
    int day = 0;
    if (third) {
        switch (order) {
            case TDateOrder::DayMonthYear: day = *first; month = *second; year = *third; yearDigits = thirdDigits; break;
            case TDateOrder::MonthDayYear: month = *first; day = *second; year = *third; yearDigits = thirdDigits; break;
            case TDateOrder::YearMonthDay: year = *first; yearDigits = firstDigits; month = *second; day = *third; break;
        }
        // Only one or two written digits trigger windowing; "0075" stays year 75.
        if (yearDigits <= 2) year = PlaceTwoDigitYear(year, today.Year);
    } else if (order == TDateOrder::DayMonthYear) {
        day = *first;
        month = *second;
    } else {
        month = *first;
        day = *second;
    }

    std::optional<double> date = EncodeDate(year, month, day);
    if (!date) return std::nullopt;

    scan.SkipBlanks();
    if (scan.AtEnd()) return date;
    std::optional<double> time = ReadTime(scan, settings.TimeSeparator);
    scan.SkipBlanks();
    if (!time || !scan.AtEnd()) return std::nullopt;
    // Example: the date -1 with 06:00 (0.25) gives -1.25, not -0.75.
    return *date >= 0 ? *date + *time : *date - *time;
}

}  // namespace brugwerk
