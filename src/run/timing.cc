#include "run/timing.h"

#include "platform/clock.h"
#include "util/text.h"

namespace lineward {

void Timer::StartTimer() { startTime_ = MonotonicHundredths(); }

int32_t Timer::ElapsedHundredths() const {
  return static_cast<int32_t>(MonotonicHundredths() - startTime_);
}

std::string TwoDigits(int16_t n) {
  const std::string digits = Decimal(n);
  return digits.size() < 2 ? "0" + digits : digits;
}

std::string FormatElapsed(int32_t hundredths) {
  // Built from the right: hundredths, seconds, minutes, then whatever is left
  // as hours (not reduced to a day).
  int32_t t = hundredths;
  const std::string hundredths_text = TwoDigits(static_cast<int16_t>(t % 100));
  t /= 100;
  const std::string seconds = TwoDigits(static_cast<int16_t>(t % 60));
  t /= 60;
  const std::string minutes = TwoDigits(static_cast<int16_t>(t % 60));
  t /= 60;
  const std::string hours = TwoDigits(static_cast<int16_t>(t));
  std::string text;
  text.append(hours).append("h ").append(minutes).append("m ");
  text.append(seconds).append("s ").append(hundredths_text).append("\"");
  return text;
}

}  // namespace lineward
