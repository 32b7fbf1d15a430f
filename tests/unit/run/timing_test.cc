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
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {0, "00"},     // zero is two zeros
      {7, "07"},     // one digit gets a leading zero
      {59, "59"},    // two digits as they are
      {123, "123"},  // more digits are kept, never cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TwoDigits(c.value), c.text);
  }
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
