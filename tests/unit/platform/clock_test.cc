#include "platform/clock.h"

#include <gtest/gtest.h>

namespace lineward {
namespace {

TEST(ClockTest, TimeOfDayAndTicksStayWithinADay) {
  const int32_t hundredths = TimeOfDayHundredths();
  EXPECT_GE(hundredths, 0);
  EXPECT_LE(hundredths, 8639999);
  // 18.2 ticks a second: a day has 1,573,040 of them.
  EXPECT_LT(TickCount(), 1573100u);
}

TEST(ClockTest, MonotonicClocksAgree) {
  const int64_t ms = MonotonicMilliseconds();
  const int64_t hundredths = MonotonicHundredths();
  EXPECT_LE(ms / 10, hundredths);
  EXPECT_LE(hundredths - ms / 10, 100);
}

}  // namespace
}  // namespace lineward
