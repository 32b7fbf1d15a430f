#include "run/timing.h"

#include <gtest/gtest.h>

namespace lineward {
namespace {

TEST(TimingTest, FormatElapsed) {
  const struct {
    int32_t hundredths;
    const char* text;
  } cases[] = {
      {0, "00h 00m 00s 00\""},         {6507, "00h 01m 05s 07\""}, {8639999, "23h 59m 59s 99\""},
      {99, "00h 00m 00s 99\""},        {100, "00h 00m 01s 00\""},  {360000, "01h 00m 00s 00\""},
      {36000000, "100h 00m 00s 00\""},  // hours are not reduced modulo 24
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hundredths);
    EXPECT_EQ(FormatElapsed(c.hundredths), c.text);
  }
}

TEST(TimingTest, TwoDigits) {
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(59), "59");
  EXPECT_EQ(TwoDigits(123), "123");
}

TEST(TimingTest, ElapsedStartsNearZero) {
  Timer timer;
  timer.StartTimer();
  const int32_t elapsed = timer.ElapsedHundredths();
  EXPECT_GE(elapsed, 0);
  EXPECT_LT(elapsed, 100);
}

}  // namespace
}  // namespace lineward
