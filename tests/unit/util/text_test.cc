#include "util/text.h"

#include <gtest/gtest.h>

#include <string>

namespace lineward {
namespace {

TEST(TextTest, ShowControlsEscapesWhatCouldDriveATerminal) {
  EXPECT_EQ(ShowControls("plain text"), "plain text");
  EXPECT_EQ(ShowControls("\x1b]2;PWNED\x07"), "\\x1B]2;PWNED\\x07");
  EXPECT_EQ(ShowControls(std::string("a\0b", 3)), "a\\x00b");
  // The tab stays; line ends, delete and the rest of 1 to 31 do not.
  EXPECT_EQ(ShowControls("a\tb\r\n\x7f\x1f"), "a\tb\\x0D\\x0A\\x7F\\x1F");
  // Bytes above 127 are the terminal's own text.
  EXPECT_EQ(ShowControls("caf\xc3\xa9 \xff"), "caf\xc3\xa9 \xff");
}

TEST(TextTest, DecimalWritesTheSignAndNoLeadingZeros) {
  EXPECT_EQ(Decimal(0), "0");
  EXPECT_EQ(Decimal(-42), "-42");
  EXPECT_EQ(Decimal(9223372036854775807LL), "9223372036854775807");
}

}  // namespace
}  // namespace lineward
