/*
 * Implements the conversions of Variant: each As method switches on the held kind, handles the
 * plain kinds inline and sends text through strict parsers that accept only the invariant
 * notation. Text to currency is parsed digit by digit into ten-thousandths, while text to whole
 * numbers and doubles goes through from_chars. Doubles become currency by scaling and rounding
 * half to even. Every refusal throws saldo::Error with a Dutch message quoting the value as AsText
 * shows it. Dates rely on the calendar functions for their text form and for parsing.
 */
#include "saldo/Saldo.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "saldo/Calendar.h"

namespace saldo {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

[[noreturn]] void NotANumber(const std::string& text) { throw Error("De waarde " + Quoted(text) + " is geen getal."); }

[[noreturn]] void NotAWholeNumber(const std::string& text) {
    throw Error("De waarde " + Quoted(text) + " is geen geheel getal.");
}

[[noreturn]] void OutOfRange(const std::string& text) {
    throw Error("De waarde " + Quoted(text) + " valt buiten het toegestane bereik.");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number in the invariant notation: optional sign, digits, optionally a
// point with digits, optionally an exponent. No blanks, no thousand marks.
bool IsInvariantNumber(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits before and after the point are counted together, so "5", ".5" and "5." pass while "."
    // and "-" fail.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponent;
        // An exponent needs at least one digit of its own, so "1e" and "1e+" fail.
        if (exponent == 0) return false;
    }
    // Anything left over, such as a blank or a comma, rejects the whole text.
    return i == text.size();
}

double ParseDouble(const std::string& text) {
    if (!IsInvariantNumber(text)) NotANumber(text);
    // from_chars does not take a leading plus, so it is skipped; text is non-empty here because an
    // empty text fails the check above.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    auto result = std::from_chars(begin, text.data() + text.size(), value);
    // Values beyond the double range, such as "1e400", are refused instead of becoming infinity.
    if (result.ec == std::errc::result_out_of_range || !std::isfinite(value)) OutOfRange(text);
    return value;
}

// Rounds half to even, as the amounts of the program are rounded.
std::int64_t RoundToTenThousandths(double value, const std::string& shown) {
    // Scaling first makes the rounding act on the fourth decimal: 12.34567 becomes about 123456.7
    // and then 123457.
    const double scaled = std::nearbyint(value * 10000.0);  // default mode: ties to even
    // 9.2e18 stays just under the int64 limit of about 9.22e18, so the cast below is defined; NaN
    // and infinity are refused here too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) OutOfRange(shown);
    return static_cast<std::int64_t>(scaled);
}

// Parses a plain decimal text exactly (no detour through double), rounding
// beyond four decimals half to even.
Currency ParseCurrency(const std::string& text) {
    if (!IsInvariantNumber(text)) NotANumber(text);
    // An exponent form is not parsed exactly but through a double, and is then rounded like one.
    if (text.find_first_of("eE") != std::string::npos) return {RoundToTenThousandths(ParseDouble(text), text)};
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') ++i;
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t whole = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // Stops before whole exceeds the largest value divided by 10000, so the multiplication by
        // 10000 below cannot overflow.
        if (whole > (largest / 10000 - digit) / 10) OutOfRange(text);
        whole = whole * 10 + digit;
    }
    std::int64_t fraction = 0;
    std::int64_t scale = 1000;
    if (i < text.size() && text[i] == '.') ++i;
    // Reads at most four decimals into ten-thousandths: "12.5" gives whole 12, fraction 5000 and
    // value 125000; i stops at the fifth decimal if there is one.
    for (; i < text.size() && scale > 0; ++i, scale /= 10) fraction += (text[i] - '0') * scale;
    // Guards the addition of the fraction as well as the scaling.
    if (whole * 10000 > largest - fraction - 1) OutOfRange(text);
    std::int64_t value = whole * 10000 + fraction;
    if (i < text.size()) {
        // The digits after the fourth decimal decide the rounding.
        const int first = text[i] - '0';
        // Only digits remain after i, so any non-zero digit past the fifth decimal means the rest
        // is above an exact half.
        const bool moreAfterFirst = text.find_first_not_of('0', i + 1) != std::string::npos;
        // Example: "0.00015" gives value 1 and a lone 5, so the odd 1 rounds to 2; "0.00025" stays
        // 2; "0.000251" rounds up to 3.
        if (first > 5 || (first == 5 && (moreAfterFirst || value % 2 != 0))) ++value;
    }
    // The sign is applied last, so rounding acted on the magnitude and "-0.00015" gives -2,
    // mirroring the positive case.
    return {negative ? -value : value};
}

std::string CurrencyText(Currency value) {
    const bool negative = value.TenThousandths < 0;
    // Unsigned arithmetic so that the smallest value negates safely.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.TenThousandths)
                                             : static_cast<std::uint64_t>(value.TenThousandths);
    std::string text = negative ? "-" : "";
    // Example: 125000 gives "12" here and then ".5"; -5 gives "-0" and then ".0005".
    text += std::to_string(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(fraction));
        std::string decimals = digits;
        // Trailing zeros are dropped; fraction is non-zero, so at least one digit always remains.
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += "." + decimals;
    }
    return text;
}

// The shortest text that reads back to the same value, without an exponent
// for the numbers people write.
std::string DoubleText(double value) {
    char buffer[400];
    const double magnitude = std::fabs(value);
    // Fixed notation keeps "12.5" and 1e20 free of an exponent; outside this range the shortest
    // general form may use one, as for 1e-7.
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                        : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::int32_t WholeNumber(double value, const std::string& shown) {
    // NaN and infinity fail isfinite, and any fraction fails the floor comparison, so 2.5 is
    // refused while 2.0 passes.
    if (!std::isfinite(value) || value != std::floor(value)) NotAWholeNumber(shown);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        OutOfRange(shown);
    }
    return static_cast<std::int32_t>(value);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // Only ASCII letters are folded; other bytes, such as those of UTF-8 characters, stay as
        // they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string Variant::AsText() const {
    switch (kind()) {
    case Kind::Empty: return std::string();
    case Kind::Boolean: return std::get<bool>(value_) ? "True" : "False";
    case Kind::Integer: return std::to_string(std::get<std::int32_t>(value_));
    case Kind::Currency: return CurrencyText(std::get<Currency>(value_));
    case Kind::Double: return DoubleText(std::get<double>(value_));
    case Kind::Date: return DateText(std::get<Date>(value_));
    case Kind::Text: return std::get<std::string>(value_);
    }
    return std::string();
}

bool Variant::AsBoolean() const {
    switch (kind()) {
    case Kind::Empty: return false;
    case Kind::Boolean: return std::get<bool>(value_);
    case Kind::Integer: return std::get<std::int32_t>(value_) != 0;
    case Kind::Currency: return std::get<Currency>(value_).TenThousandths != 0;
    case Kind::Double: return std::get<double>(value_) != 0;
    case Kind::Date: return std::get<Date>(value_).Days != 0;
    case Kind::Text: break;
    }
    const std::string& text = std::get<std::string>(value_);
    const std::string lower = Lower(text);
    // Matching is on the whole text after folding case, so "JA" and "Waar" pass, but " ja" or
    // "yes" throws below.
    if (lower == "true" || lower == "waar" || lower == "ja" || lower == "j" || lower == "1") return true;
    if (lower == "false" || lower == "onwaar" || lower == "nee" || lower == "n" || lower == "0") return false;
    throw Error("De waarde " + Quoted(text) + " is geen ja/nee-waarde.");
}

std::int32_t Variant::AsInteger() const {
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Boolean: return std::get<bool>(value_) ? 1 : 0;
    case Kind::Integer: return std::get<std::int32_t>(value_);
    case Kind::Currency: {
        const std::int64_t value = std::get<Currency>(value_).TenThousandths;
        // A currency with decimals is refused: 12.5, stored as 125000, leaves remainder 5000.
        if (value % 10000 != 0) NotAWholeNumber(AsText());
        if (value / 10000 < std::numeric_limits<std::int32_t>::min() ||
            value / 10000 > std::numeric_limits<std::int32_t>::max()) {
            OutOfRange(AsText());
        }
        return static_cast<std::int32_t>(value / 10000);
    }
    // A date with a time of day is not whole and is refused, as is any double with a fraction.
    case Kind::Double: return WholeNumber(std::get<double>(value_), AsText());
    case Kind::Date: return WholeNumber(std::get<Date>(value_).Days, AsText());
    case Kind::Text: break;
    }
    const std::string& text = std::get<std::string>(value_);
    // Text goes through a double, so "12.0" and "1e3" give 12 and 1000, while "12.5" is refused.
    return WholeNumber(ParseDouble(text), text);
}

double Variant::AsDouble() const {
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Boolean: return std::get<bool>(value_) ? 1 : 0;
    case Kind::Integer: return std::get<std::int32_t>(value_);
    case Kind::Currency: return static_cast<double>(std::get<Currency>(value_).TenThousandths) / 10000.0;
    case Kind::Double: return std::get<double>(value_);
    case Kind::Date: return std::get<Date>(value_).Days;
    case Kind::Text: break;
    }
    return ParseDouble(std::get<std::string>(value_));
}

Currency Variant::AsCurrency() const {
    switch (kind()) {
    case Kind::Empty: return {};
    // true becomes 1.0000, stored as 10000.
    case Kind::Boolean: return {std::get<bool>(value_) ? 10000 : 0};
    case Kind::Integer: return {static_cast<std::int64_t>(std::get<std::int32_t>(value_)) * 10000};
    case Kind::Currency: return std::get<Currency>(value_);
    case Kind::Double: return {RoundToTenThousandths(std::get<double>(value_), AsText())};
    // The days of a date, time fraction included, are rounded like any double.
    case Kind::Date: return {RoundToTenThousandths(std::get<Date>(value_).Days, AsText())};
    case Kind::Text: break;
    }
    return ParseCurrency(std::get<std::string>(value_));
}

Date Variant::AsDate() const {
    switch (kind()) {
    case Kind::Empty: return {};
    case Kind::Boolean: throw Error("Een ja/nee-waarde kan geen datum worden.");
    case Kind::Integer: return {static_cast<double>(std::get<std::int32_t>(value_))};
    // Currency becomes days through AsDouble, so 1.5 means 31 December 1899 at noon.
    case Kind::Currency: return {AsDouble()};
    case Kind::Double: return {std::get<double>(value_)};
    case Kind::Date: return std::get<Date>(value_);
    case Kind::Text: break;
    }
    const std::string& text = std::get<std::string>(value_);
    // Only text that ParseIsoDate accepts becomes a date; a number written as text, such as
    // "45000", is refused, because numbers count as days only when held as numbers.
    if (auto date = ParseIsoDate(text)) return *date;
    throw Error("De waarde " + Quoted(text) + " is geen datum (jjjj-mm-dd).");
}

}  // namespace saldo
