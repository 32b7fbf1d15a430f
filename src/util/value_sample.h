#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lineward {

// A short stand-in for a value that comes piece by piece and may be too
// long to hold: the value tests answer for the sample as for the value
// (the same characters' classes, empty only when the value is, an integer
// or hexadecimal digits exactly when the value is), but for its length,
// which `size` keeps. The sample is the value with its leading blanks, and
// the zeros that lead its digits, one of each; then its first characters,
// more than any integer or 32-bit hexadecimal number has; then one
// character of each class of the characters left out.
class ValueSample {
 public:
  // Takes the next characters of the value.
  void Add(std::string_view piece);
  // The sample so far.
  std::string text() const;
  // The characters of the value so far.
  uint64_t size() const { return size_; }
  // Forgets the value: a new one begins.
  void Clear() { *this = ValueSample(); }

 private:
  // Where the value stands in the integer syntax: blanks, a sign, "$",
  // zeros, the rest.
  enum class Stage : uint8_t { kBlanks, kSign, kDollar, kZeros, kRest };

  void Take(char c);

  Stage stage_ = Stage::kBlanks;
  std::string kept_;
  std::size_t rest_ = 0;    // characters of the rest kept
  bool zero_kept_ = false;  // a leading zero is in kept_
  uint16_t left_out_ = 0;   // bit v: a character of classes v was left out
  uint64_t size_ = 0;
};

}  // namespace lineward
