#include "util/value_sample.h"

#include "util/value_tests.h"

namespace lineward {

namespace {

// More significant characters than any integer ("$" and eight
// hexadecimal digits, or ten decimal ones) or 32-bit hexadecimal number.
constexpr std::size_t kKeptRest = 16;

uint8_t ClassesOf(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

}  // namespace

void ValueSample::Add(std::string_view piece) {
  size_ += piece.size();
  std::size_t i = 0;
  for (; i < piece.size() && rest_ < kKeptRest; ++i) Take(piece[i]);
  for (; i < piece.size(); ++i) left_out_ |= static_cast<uint16_t>(1u << ClassesOf(piece[i]));
}

// A run of blanks or of leading zeros keeps one of its characters: the
// integer syntax and the value's number are the same without the others.
void ValueSample::Take(char c) {
  switch (stage_) {
    case Stage::kBlanks:
      if (c == ' ') {
        if (kept_.empty()) kept_ += c;
        return;
      }
      stage_ = Stage::kSign;
      [[fallthrough]];
    case Stage::kSign:
      stage_ = Stage::kDollar;
      if (c == '+' || c == '-') {
        kept_ += c;
        return;
      }
      [[fallthrough]];
    case Stage::kDollar:
      stage_ = Stage::kZeros;
      if (c == '$') {
        kept_ += c;
        return;
      }
      [[fallthrough]];
    case Stage::kZeros:
      if (c == '0') {
        if (!zero_kept_) kept_ += c;
        zero_kept_ = true;
        return;
      }
      stage_ = Stage::kRest;
      [[fallthrough]];
    case Stage::kRest:
      kept_ += c;
      ++rest_;
  }
}

std::string ValueSample::text() const {
  std::string sample = kept_;
  for (unsigned classes = 0; classes < 16; ++classes) {
    if ((left_out_ & (1u << classes)) == 0) continue;
    for (int code = 0; code < 256; ++code) {
      if (kCharClasses[static_cast<std::size_t>(code)] == classes) {
        sample += static_cast<char>(code);
        break;
      }
    }
  }
  return sample;
}

}  // namespace lineward
