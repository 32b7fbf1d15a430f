#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lineward {

// The one integer syntax of the program: leading blanks, an optional sign,
// decimal digits or "$" and hexadecimal digits, nothing after them. Returns
// false (and sets `value` to 0) when `text` is not such a number.
bool ParseInteger(std::string_view text, int32_t& value);

// The syntax of a count that an environment variable gives: decimal digits
// only, nothing else, 1 to `largest`. Returns nullopt for anything else.
std::optional<uint64_t> ParseCount(std::string_view text, uint64_t largest);

// The classes of a character that the value tests ask about, one bit each.
enum CharClass : uint8_t {
  kPlainChar = 1,     // codes 32 to 127, which are no bad chars
  kAlphanumeric = 2,  // "-", "_", 0-9, A-Z, a-z
  kHexDigit = 4,      // 0-9, A-F, a-f
  kDecimalDigit = 8,  // 0-9
};

// The classes of every character code.
inline constexpr std::array<uint8_t, 256> kCharClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 32; c <= 127; ++c) classes[c] |= kPlainChar;
  for (int c = '0'; c <= '9'; ++c) classes[c] |= kAlphanumeric | kHexDigit | kDecimalDigit;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] |= kAlphanumeric | (c <= 'F' ? kHexDigit : 0);
  for (int c = 'a'; c <= 'z'; ++c) classes[c] |= kAlphanumeric | (c <= 'f' ? kHexDigit : 0);
  classes['-'] |= kAlphanumeric;
  classes['_'] |= kAlphanumeric;
  return classes;
}();

// A value with the classes that all of its characters share, found in one
// pass, so that the tests of one field read its characters once.
struct ClassifiedValue {
  explicit ClassifiedValue(std::string_view value) : text(value) {
    for (const char c : text) classes &= kCharClasses[static_cast<unsigned char>(c)];
  }
  std::string_view text;
  uint8_t classes = 0xFF;  // every class for the empty value
};

// The value tests answer true when the value fails; they count nothing,
// so that the configuration reader and the field checks can share them and
// only the field checks count the failures as errors of the database.

// More characters than `limit` in a value of `size` characters; `excess`
// is the size minus the limit, or 0.
inline bool TooLong(uint64_t size, uint64_t limit, uint64_t& excess) {
  excess = 0;
  if (size <= limit) return false;
  excess = size - limit;
  return true;
}
inline bool TooLong(std::string_view value, uint64_t limit, uint64_t& excess) {
  return TooLong(value.size(), limit, excess);
}

// A character below code 32 or above 127.
inline bool HasBadChars(const ClassifiedValue& value) { return (value.classes & kPlainChar) == 0; }
bool HasBadChars(std::string_view value);

// ParseInteger rejects the value.
inline bool NotInteger(const ClassifiedValue& value) {
  // Up to nine decimal digits always make an integer.
  if ((value.classes & kDecimalDigit) != 0 && !value.text.empty() && value.text.size() <= 9)
    return false;
  int32_t ignored = 0;
  return !ParseInteger(value.text, ignored);
}
bool NotInteger(std::string_view value);

// Not one or more bare hexadecimal digits of at most 32 significant bits.
inline bool NotHexa(const ClassifiedValue& value) {
  const std::string_view digits = value.text;
  bool hexa = !digits.empty() && (value.classes & kHexDigit) != 0;
  // Eight digits after the leading zeros are 32 bits.
  if (hexa && digits.size() > 8) {
    const std::size_t first = digits.find_first_not_of('0');
    hexa = first == std::string_view::npos || digits.size() - first <= 8;
  }
  return !hexa;
}
bool NotHexa(std::string_view value);

// A character other than "-", "_", 0-9, A-Z, a-z; false for the empty value.
inline bool NotAlphanumeric(const ClassifiedValue& value) {
  return (value.classes & kAlphanumeric) == 0;
}
bool NotAlphanumeric(std::string_view value);

}  // namespace lineward
