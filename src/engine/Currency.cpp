#include "engine/ImportDataHelper.h"

#include "engine/ImportError.h"

#include <charconv>
#include <cmath>

namespace brugwerk {

namespace {

std::string ShortestText(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Rounds to the nearest whole number, halves to the even neighbour, whatever
// rounding mode the floating-point environment is in.
double RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace

std::int64_t ToCurrency(double value) {
    if (std::isnan(value)) throw ImportError("Ongeldig bedrag: de waarde is geen getal.");
    const double scaled = RoundHalfToEven(value * 10000.0);
    // 2^63 is exact as a double; every double below it converts safely.
    constexpr double limit = 9223372036854775808.0;
    if (!(scaled >= -limit && scaled < limit)) {
        throw ImportError(Format("Het bedrag %s valt buiten het bereik van een valutabedrag.", {ShortestText(value)}));
    }
    return static_cast<std::int64_t>(scaled);
}

}  // namespace brugwerk
