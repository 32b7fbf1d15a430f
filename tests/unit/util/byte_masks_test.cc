#include "util/byte_masks.h"

#include <gtest/gtest.h>

#include <string>

#include "util/value_tests.h"

namespace lineward {
namespace {

// Bit i of `mask` is what `expected` says of byte i, for every byte of `bytes`.
template <class Expected>
void ExpectBits(uint64_t mask, const std::string& bytes, Expected expected) {
  for (std::size_t i = 0; i < 64; ++i) {
    const bool want = i < bytes.size() && expected(static_cast<unsigned char>(bytes[i]));
    EXPECT_EQ((mask >> i) & 1, want ? 1u : 0u) << "byte " << i << " of " << bytes.size();
  }
}

bool HasClass(unsigned char c, uint8_t kind) { return (kCharClasses[c] & kind) != 0; }

// Lines of every length up to 300 cut from a run of all byte values, each
// word of 64 taken in turn: the masks agree with the class table byte by
// byte, and nothing past the line's end is ever set.
TEST(ByteMasksTest, ClassMasksAgreeWithTheClassTable) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  all += all;
  for (std::size_t size = 0; size <= 300; ++size) {
    const std::string line = all.substr((size * 37) % 200, size);
    for (std::size_t at = 0; at < size; at += 64) {
      SCOPED_TRACE("size " + std::to_string(size) + " at " + std::to_string(at));
      const ClassMasks masks = FindClasses(line.data(), line.size(), at, ':');
      const std::string word = line.substr(at, 64);
      ExpectBits(masks.equal, word, [](unsigned char c) { return c == ':'; });
      ExpectBits(masks.plain, word, [](unsigned char c) { return HasClass(c, kPlainChar); });
      ExpectBits(masks.alphanumeric, word,
                 [](unsigned char c) { return HasClass(c, kAlphanumeric); });
      ExpectBits(masks.hex_digit, word, [](unsigned char c) { return HasClass(c, kHexDigit); });
      ExpectBits(masks.decimal_digit, word,
                 [](unsigned char c) { return HasClass(c, kDecimalDigit); });
    }
  }
}

TEST(ByteMasksTest, EqualMaskFindsEveryPlace) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  all += all;
  for (std::size_t start = 0; start + 64 <= all.size(); start += 13) {
    const std::string window = all.substr(start, 64);
    for (const char wanted : {'\n', '\r', '\0', '\xff'})
      ExpectBits(EqualMask64(window.data(), wanted), window,
                 [wanted](unsigned char c) { return c == static_cast<unsigned char>(wanted); });
  }
}

}  // namespace
}  // namespace lineward
