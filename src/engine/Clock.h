// The clock seam: where the engine asks for the local date and time. Date
// reading needs "today" (a date without a year, the window for two-digit
// years), so tests install a fixed clock to stay independent of the day they
// run on.
#pragma once

#include "saldo/Calendar.h"

namespace brugwerk {

// A local calendar date and time of day.
using TLocalDateTime = saldo::CalendarDate;

class TClock {
public:
    virtual ~TClock() = default;
    virtual TLocalDateTime Now() const = 0;
};

// The clock the engine reads; the system's local time when none is
// installed. The caller keeps ownership and must reset it (nullptr) before
// the clock is destroyed.
void SetClock(const TClock* clock);

// The installed clock's time, or the system's local time.
TLocalDateTime Now();

// A clock that always tells the same time; for tests and replays.
class TFixedClock : public TClock {
public:
    explicit TFixedClock(TLocalDateTime time) : time_(time) {}
    TLocalDateTime Now() const override { return time_; }

private:
    TLocalDateTime time_;
};

}  // namespace brugwerk
