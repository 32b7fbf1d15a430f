/*
 * Changes ASCII case, formats decimals and escapes control characters. Decimal and ShowControls
 * only wrap the appending forms, which do the work.
 */
#include "util/text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace lineward {

void UpperCase(std::string& s) {
  for (char& c : s) c = ToUpper(c);
}

void LowerCase(std::string& s) {
  for (char& c : s) c = ToLower(c);
}

std::string Decimal(long long n) {
  std::string text;
  AppendDecimal(text, n);
  return text;
}

void AppendDecimal(std::string& out, long long n) {
  char digits[20];  // "-9223372036854775808"
  // The longest number fills the buffer exactly, so the conversion cannot run out of room.
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, written.ptr);
}

std::string ShowControls(std::string_view text) {
  std::string shown;
  AppendShowingControls(shown, text);
  return shown;
}

void AppendShowingControls(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto is_control = [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code < 32 && code != '\t') || code == 127;
  };
  // Eight bytes at a time while none is below 32 or 127 (a tab too stops
  // the quick way; the byte loop lets it through).
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  // Length of the front part of text already known to need no escape.
  std::size_t plain = 0;
  while (!text.empty()) {
    while (plain + 8 <= text.size()) {
      uint64_t word;
      std::memcpy(&word, text.data() + plain, 8);
      // Subtracting 32 sets the high bit of a byte below 32; ~word drops bytes from 128 up. A
      // borrow can flag a wrong byte only above a rightly flagged one, so just zero or non-zero
      // counts.
      const uint64_t below_32 = (word - 32 * kOnes) & ~word & kHighs;
      // The XOR turns 127 into 0, so the same trick finds it.
      const uint64_t deletes = ((word ^ (127 * kOnes)) - kOnes) & ~(word ^ (127 * kOnes)) & kHighs;
      if ((below_32 | deletes) != 0) break;
      plain += 8;
    }
    while (plain < text.size() && !is_control(text[plain])) ++plain;
    out.append(text.substr(0, plain));
    if (plain == text.size()) return;
    const auto code = static_cast<unsigned char>(text[plain]);
    out += "\\x";
    out += kDigits[code >> 4];
    out += kDigits[code & 15];
    // Drops the escaped byte too, so every round shortens text and the loop ends.
    text.remove_prefix(plain + 1);
    plain = 0;
  }
}
}  // namespace lineward
