#include "run/timing.h"

#include "platform/clock.h"

namespace lineward {

void Timer::StartTimer() { startTime_ = MonotonicHundredths(); }

int32_t Timer::ElapsedHundredths() const {
  return static_cast<int32_t>(MonotonicHundredths() - startTime_);
}

std::string TwoDigits(int16_t n) {
  std::string text = std::to_string(n);
  if (text.size() < 2) text.insert(0, "0");
  return text;
}

std::string FormatElapsed(int32_t hundredths) {
  int32_t t = hundredths;
  std::string text = TwoDigits(static_cast<int16_t>(t % 100)) + "\"";
  t /= 100;
  text.insert(0, TwoDigits(static_cast<int16_t>(t % 60)) + "s ");
  t /= 60;
  text.insert(0, TwoDigits(static_cast<int16_t>(t % 60)) + "m ");
  t /= 60;
  text.insert(0, TwoDigits(static_cast<int16_t>(t)) + "h ");
  return text;
}

}  // namespace lineward
