#pragma once

#include <cstdint>

namespace lineward {

// Local time of day in hundredths of a second, 0 to 8,639,999.
int32_t TimeOfDayHundredths();

// A monotonic clock in hundredths of a second (its origin is arbitrary).
int64_t MonotonicHundredths();

// A monotonic clock in milliseconds (its origin is arbitrary).
// Async-signal-safe.
int64_t MonotonicMilliseconds();

// Sleeps for about `milliseconds` (a signal may end it sooner).
void SleepMilliseconds(int milliseconds);

}  // namespace lineward
