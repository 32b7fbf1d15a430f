// The tests that decide whether one value is acceptable, and the program's
// one integer syntax. A test answers true when the value fails; the
// configuration reader and the field checks share them.

#include "util/value_tests.h"

#include <algorithm>
#include <cstddef>

namespace lineward {
namespace {

// The value of a hexadecimal digit, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `digits`, all of it, as a hexadecimal number of at most 32
// significant bits. False for an empty text, a non-digit or a 33rd bit.
bool ParseHexDigits(std::string_view digits, uint32_t& bits) {
  bits = 0;
  if (digits.empty()) return false;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    if ((bits >> 28) != 0) return false;  // a one bit would be shifted out
    bits = (bits << 4) | static_cast<uint32_t>(digit);
  }
  return true;
}

// Reads `digits`, all of it, as a decimal number with the sign applied,
// within the 32-bit signed range. False for an empty text, a non-digit or a
// number outside the range.
bool ParseDecimalDigits(std::string_view digits, bool negative, int32_t& value) {
  if (digits.empty()) return false;
  // The magnitude may reach 2147483648 (for the most negative number); one
  // more digit past that bound fails at once, so it never overflows.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) return false;
  }
  if (!negative && magnitude == kLimit) return false;
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace

std::optional<uint64_t> ParseCount(std::string_view text, uint64_t largest) {
  if (text.empty()) return std::nullopt;
  uint64_t count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Held just above the largest value, so that no number of digits overflows.
    count = std::min(count * 10 + static_cast<uint64_t>(c - '0'), largest + 1);
  }
  if (count < 1 || count > largest) return std::nullopt;
  return count;
}

bool ParseInteger(std::string_view text, int32_t& value) {
  value = 0;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos < text.size() && text[pos] == '$') {
    uint32_t bits = 0;
    if (!ParseHexDigits(text.substr(pos + 1), bits)) return false;
    // Two's complement: the minus sign negates modulo 2^32.
    if (negative) bits = ~bits + 1;
    value = static_cast<int32_t>(bits);
    return true;
  }
  return ParseDecimalDigits(text.substr(pos), negative, value);
}

bool HasBadChars(std::string_view value) { return HasBadChars(ClassifiedValue(value)); }

bool NotInteger(std::string_view value) { return NotInteger(ClassifiedValue(value)); }

bool NotHexa(std::string_view value) { return NotHexa(ClassifiedValue(value)); }

bool NotAlphanumeric(std::string_view value) { return NotAlphanumeric(ClassifiedValue(value)); }

}  // namespace lineward
