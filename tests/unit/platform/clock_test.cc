/*
 * Checks the clock functions against the running system's time, by range and by agreement.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace lineward {
namespace {

TEST(ClockTest, TimeOfDayStaysWithinADay) {
  const int32_t hundredths = TimeOfDayHundredths();
  EXPECT_GE(hundredths, 0);
  // 24 * 60 * 60 * 100 = 8640000 hundredths make a day, counted from 0.
  EXPECT_LE(hundredths, 8639999);
}

TEST(ClockTest, MonotonicClocksAgree) {
  const int64_t ms = MonotonicMilliseconds();
  const int64_t hundredths = MonotonicHundredths();
  // Milliseconds are read first, so the later reading cannot be smaller.
  EXPECT_LE(ms / 10, hundredths);
  EXPECT_LE(hundredths - ms / 10, 100);
}

}  // namespace
}  // namespace lineward
