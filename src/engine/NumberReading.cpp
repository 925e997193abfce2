/*
 * Strict text-to-number readers for cell values. ReadFloat checks the grammar while copying the
 * text into the form std::from_chars expects, then lets from_chars convert it. ReadInteger
 * accumulates the digits itself, with a range check after each digit.
 */
#include "engine/NumberReading.h"

#include <charconv>
#include <string>
#include <system_error>

namespace brugwerk {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

}  // namespace

std::optional<double> ReadFloat(std::string_view text, char decimalSeparator) {
    // Copy the number in the form std::from_chars reads (a '.' as decimal
    // point, no '+'), checking the grammar on the way; from_chars does not
    // depend on the process locale.
    std::string canonical;
    std::size_t pos = SkipBlanks(text, 0);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        // A '+' is dropped rather than copied, since from_chars refuses a leading plus.
        if (text[pos] == '-') canonical += '-';
        ++pos;
    }
    bool digits = false;
    bool separator = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            digits = true;
            canonical += c;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
            canonical += '.';
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        canonical += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) canonical += text[pos++];
        bool exponentDigits = false;
        while (pos < text.size() && IsDigit(text[pos])) {
            exponentDigits = true;
            canonical += text[pos++];
        }
        if (!exponentDigits) return std::nullopt;
    }
    // Anything but blanks after the number refuses the whole text.
    if (SkipBlanks(text, pos) != text.size()) return std::nullopt;

    double value = 0;
    const char* begin = canonical.data();
    const char* end = begin + canonical.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    // Magnitudes a double cannot hold come back as result_out_of_range and are refused here.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ReadInteger(std::string_view text) {
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t digitsStart = pos;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        // Stopping once the magnitude passes 2^31 keeps the int64 far from overflow on long digit
        // strings. Exactly 2^31 is let through so that "-2147483648" can be read.
        if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    if (pos == digitsStart || SkipBlanks(text, pos) != text.size()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // A positive 2147483648 passes the digit loop but exceeds INT32_MAX, so it is refused here.
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace brugwerk
