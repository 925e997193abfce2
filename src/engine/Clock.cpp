/*
 * Keeps a process-wide pointer to an optional clock owned by the caller; Now asks it when one is
 * set and otherwise reads the system's local time.
 */
#include "engine/Clock.h"

#include <ctime>

namespace brugwerk {

namespace {
const TClock* installedClock = nullptr;

TLocalDateTime SystemNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this local struct; tm counts years from 1900 and months from 0, hence the
    // corrections.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour, local.tm_min, local.tm_sec};
}
}  // namespace

void SetClock(const TClock* clock) { installedClock = clock; }

TLocalDateTime Now() {
    return installedClock != nullptr ? installedClock->Now() : SystemNow();
}

}  // namespace brugwerk
