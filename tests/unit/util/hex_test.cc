/*
 * Pins the fixed widths, two digits for a byte and four for a word, with leading zeros kept, at
 * both ends of each range.
 */
#include "util/hex.h"

#include <gtest/gtest.h>

namespace lineward {
namespace {

TEST(HexTest, HexByteGivesTwoUpperCaseDigits) {
  EXPECT_EQ(HexByte(0), "00");
  EXPECT_EQ(HexByte(10), "0A");
  EXPECT_EQ(HexByte(0xAB), "AB");
  EXPECT_EQ(HexByte(255), "FF");
}

TEST(HexTest, HexWordGivesHighByteFirst) {
  EXPECT_EQ(HexWord(0), "0000");
  EXPECT_EQ(HexWord(4660), "1234");
  EXPECT_EQ(HexWord(65280), "FF00");
  EXPECT_EQ(HexWord(0x00AB), "00AB");
  EXPECT_EQ(HexWord(65535), "FFFF");
}

}  // namespace
}  // namespace lineward
