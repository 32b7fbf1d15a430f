#pragma once

#include <cstdint>
#include <string>

namespace lineward {

// Measures the run's elapsed time on a monotonic clock, so that a run that
// passes midnight still shows its true length.
class Timer {
 public:
  // Takes the start time.
  void StartTimer();
  // Hundredths of a second since StartTimer.
  int32_t ElapsedHundredths() const;

 private:
  int64_t startTime_ = 0;
};

// `n` in decimal, with a "0" in front when that gives one character only.
std::string TwoDigits(int16_t n);

// The elapsed-time text: hours "h ", minutes "m ", seconds "s ", hundredths
// and a double quote, e.g. 00h 01m 05s 07" for 6,507.
std::string FormatElapsed(int32_t hundredths);

}  // namespace lineward
