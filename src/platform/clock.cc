/*
 * Reads the system clocks with clock_gettime and scales them by integer division, so fractions of
 * a unit are dropped.
 */
#include "platform/clock.h"

#include <time.h>

namespace lineward {

namespace {

// Milliseconds since local midnight.
int64_t LocalMillisecondsToday() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // 23:59:59.999 gives 86,399 seconds and so 86,399,999 ms, which TimeOfDayHundredths divides down
  // to 8,639,999.
  const int64_t seconds = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  return seconds * 1000 + now.tv_nsec / 1000000;
}

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace

int32_t TimeOfDayHundredths() { return static_cast<int32_t>(LocalMillisecondsToday() / 10); }

int64_t MonotonicHundredths() { return MonotonicNanoseconds() / 10000000; }

int64_t MonotonicMilliseconds() { return MonotonicNanoseconds() / 1000000; }

void SleepMilliseconds(int milliseconds) {
  // nanosleep rejects a nanosecond part of a full second or more, hence the split: 1500 becomes 1
  // s and 500,000,000 ns.
  const timespec pause{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
  nanosleep(&pause, nullptr);
}

}  // namespace lineward
