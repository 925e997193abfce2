// Reading numbers from cell text. Both readers are strict: a text that is not
// wholly a number is refused, never read in part.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brugwerk {

// A decimal number: optional blanks, an optional '+' or '-', digits with at
// most one `decimalSeparator`, an optional exponent ('E' or 'e', an optional
// sign, at least one digit), optional blanks; at least one digit before the
// exponent. No thousand separator is accepted anywhere, so with ',' as the
// decimal separator "1.234,56" is refused and "1234,56" reads 1234.56.
// Returns nothing for any other text and for a number too large or too small
// in magnitude for a double (1e400, 1e-400).
std::optional<double> ReadFloat(std::string_view text, char decimalSeparator);

// An optionally signed decimal whole number in the 32-bit range. Blanks may
// stand before and after it (a cell "12 " is plainly twelve, and the number
// reader accepts the same); no hexadecimal, separators or exponent.
std::optional<std::int32_t> ReadInteger(std::string_view text);

}  // namespace brugwerk
