// Feeds arbitrary text to the date and number readers. The first byte picks
// the date format and the decimal separator, the rest is the cell's text.
// The readers return nothing for what they cannot read; a date they read
// must lie within the calendar they accept.
#include "engine/DateReading.h"
#include "engine/NumberReading.h"
#include "engine/ReadingSettings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brugwerk;
    if (size == 0) return 0;
    static constexpr const char* formats[] = {"dd-mm-yyyy", "mm/dd/yy", "yyyy\\mm\\dd", "", "e-m-d", "d.m.y"};
    const char* format = formats[data[0] % 6];
    const char decimal = data[0] & 0x80 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const TReadingSettings settings = MakeReadingSettings(format, "", std::string(1, decimal));
    TLocalDateTime today;
    today.Year = 2026;
    today.Month = 12;
    today.Day = 12;
    if (std::optional<double> date = ReadDate(text, settings, today)) {
        // 1-1-0001 and 31-12-9999, with the whole last day.
        if (!std::isfinite(*date) || *date < -693594.0 || *date >= 2958466.0) __builtin_trap();
    }
    if (std::optional<double> number = ReadFloat(text, decimal)) {
        if (!std::isfinite(*number)) __builtin_trap();
    }
    (void)ReadInteger(text);
    return 0;
}
