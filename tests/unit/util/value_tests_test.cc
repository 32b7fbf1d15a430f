/*
 * Checks the value tests through tables of cases, from the number parsers and the length limit up
 * to the tests that judge a whole text and the character classes. Each loop names its case with
 * SCOPED_TRACE, so a failure inside it can be traced to its row. Functions that answer through an
 * out-parameter get a variable holding a value no row expects, which shows that they write it on
 * failure and success alike. The class table is checked code by code, and then the way a value
 * combines the classes of its characters.
 */
#include "util/value_tests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace lineward {
namespace {

struct IntegerCase {
  const char* note;
  std::string text;
  bool ok;
  int32_t value;  // expected when ok; 0 otherwise
};

TEST(ParseIntegerTest, AcceptsExactlyTheIntegerSyntax) {
  // The order is blanks, at most one sign, an optional dollar, then digits up to the end of the
  // text. Decimal numbers are checked against the signed range with their sign, so -2147483648
  // passes while 2147483648 fails. Hexadecimal digits give a 32-bit pattern that is read as signed
  // before the sign applies: $FFFFFFFF is -1, and -$FFFFFFFF is therefore 1. The limit is on
  // significant bits, not digits: $0000000FF has nine digits and is 255, while $100000000 needs 33
  // bits and fails.
  const IntegerCase cases[] = {
      {"plain decimal", "42", true, 42},
      {"zero", "0", true, 0},
      {"largest decimal", "2147483647", true, 2147483647},
      {"one past the largest", "2147483648", false, 0},
      {"smallest decimal", "-2147483648", true, INT32_MIN},
      {"one below the smallest", "-2147483649", false, 0},
      {"far too large, never wraps", "99999999999999999999", false, 0},
      {"leading zeros are free", "000000000000000000042", true, 42},
      {"leading blanks are skipped", "   5", true, 5},
      {"one trailing blank fails", "5 ", false, 0},
      {"plus sign", "+7", true, 7},
      {"minus sign", "-7", true, -7},
      {"blanks then sign", "  -7", true, -7},
      {"tab is not skipped", "\t5", false, 0},
      {"blank between sign and digits", "- 5", false, 0},
      {"two signs", "+-5", false, 0},
      {"second sign after digits", "5-", false, 0},
      {"decimal point", "1.5", false, 0},
      {"letter after digits", "12a", false, 0},
      {"empty text", "", false, 0},
      {"blanks only", "   ", false, 0},
      {"sign alone", "-", false, 0},
      {"hexadecimal lower case", "$1f", true, 31},
      {"hexadecimal upper case", "$1F", true, 31},
      {"hexadecimal sixteen", "$10", true, 16},
      {"negated hexadecimal", "-$10", true, -16},
      {"plus before dollar", "+$10", true, 16},
      {"all ones is minus one", "$FFFFFFFF", true, -1},
      {"negated all ones is one", "-$FFFFFFFF", true, 1},
      {"minus dollar one", "-$1", true, -1},
      {"sign bit alone", "$80000000", true, INT32_MIN},
      {"largest positive hexadecimal", "$7FFFFFFF", true, INT32_MAX},
      {"33 significant bits", "$100000000", false, 0},
      {"nine digits, eight significant bits", "$0000000FF", true, 255},
      {"many leading zeros", "$000000000000000001", true, 1},
      {"dollar alone", "$", false, 0},
      {"sign and dollar alone", "-$", false, 0},
      {"sign after dollar", "$-1", false, 0},
      {"not a hexadecimal digit", "$1G", false, 0},
      {"blank after hexadecimal", "$1 ", false, 0},
      {"blanks before dollar", "  $A", true, 10},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.note);
    // No row expects 12345, so the rows that fail also prove that ParseInteger sets the value to 0
    // when it refuses a text.
    int32_t value = 12345;
    EXPECT_EQ(ParseInteger(c.text, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

// `excess` is the length minus the limit when the value is too long, and 0 when it fits.
struct LengthCase {
  const char* note;
  std::string value;
  uint64_t limit;
  bool fails;
  uint64_t excess;
};

TEST(ParseCountTest, AcceptsDecimalDigitsFromOneToTheLargest) {
  // The loop below reads every text with 64 as the largest count, which is itself accepted.
  const struct {
    const char* text;
    std::optional<uint64_t> count;
  } cases[] = {
      {"1", 1},
      {"64", 64},
      {"007", 7},            // leading zeros are digits
      {"65", std::nullopt},  // above the largest
      {"0", std::nullopt},   // below 1
      {"", std::nullopt},
      {" 5", std::nullopt},  // no blanks
      {"+5", std::nullopt},  // no sign
      {"5x", std::nullopt},
      {"$10", std::nullopt},                      // not ParseInteger's syntax
      {"99999999999999999999999", std::nullopt},  // many digits never overflow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseCount(c.text, 64), c.count);
  }
  // The largest count belongs to the call, not to the parser: 2147483647 is accepted when it is
  // the bound, and one more is refused.
  EXPECT_EQ(ParseCount("2147483647", 2147483647), 2147483647u);
  EXPECT_EQ(ParseCount("2147483648", 2147483647), std::nullopt);
}

TEST(TooLongTest, ComparesLengthWithLimit) {
  // A limit of 0 is a real limit and does not mean "unlimited": "abc" exceeds it by 3. The row
  // with 256 characters would catch a length kept in 8 bits, where 256 becomes 0 and the value
  // would seem to fit.
  const LengthCase cases[] = {
      {"shorter", "abc", 5, false, 0},
      {"exactly the limit", "abcde", 5, false, 0},
      {"one over", "abcdef", 5, true, 1},
      {"limit zero, empty value", "", 0, false, 0},
      {"limit zero, any character is too much", "abc", 0, true, 3},
      {"empty value", "", 10, false, 0},
      {"256 characters against limit zero", std::string(256, 'x'), 0, true, 256},
      {"limits above 255", std::string(300, 'x'), 300, false, 0},
      {"one over a limit of 1024", std::string(1025, 'x'), 1024, true, 1},
      {"the largest limit", std::string(1000, 'x'), 2147483647, false, 0},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.note);
    // 99 is no row's excess, so a value that fits must have it overwritten with 0.
    uint64_t excess = 99;
    EXPECT_EQ(TooLong(c.value, c.limit, excess), c.fails);
    EXPECT_EQ(excess, c.excess);
  }
}

// A value test of the whole text, with its name for the failure report.
struct NamedTest {
  const char* name;
  // True means that the value fails, the reverse of ParseInteger, which returns true when it
  // accepts the text.
  bool (*test)(std::string_view);
};
constexpr NamedTest kHasBadChars{"HasBadChars", HasBadChars};
constexpr NamedTest kNotInteger{"NotInteger", NotInteger};
constexpr NamedTest kNotHexa{"NotHexa", NotHexa};
constexpr NamedTest kNotAlphanumeric{"NotAlphanumeric", NotAlphanumeric};

struct ValueCase {
  NamedTest test;
  const char* note;
  std::string value;
  bool fails;
};

TEST(ValueTestsTest, EachTestFailsExactlyItsValues) {
  // An empty value passes HasBadChars and NotAlphanumeric, as it has no character to object to,
  // but fails NotInteger and NotHexa, which need a digit. The literal with code 127 is split
  // because "\x7Fb" would take the b as a further hexadecimal digit. Code 0 is built with a count,
  // since a string made from "\0" would be empty.
  const ValueCase cases[] = {
      // Codes 32 to 127 only.
      {kHasBadChars, "plain text", "Hello world", false},
      {kHasBadChars, "empty value", "", false},
      {kHasBadChars, "blank", " ", false},
      {kHasBadChars, "code 127",
       "a\x7F"
       "b",
       false},
      {kHasBadChars, "tab", "a\tb", true},
      {kHasBadChars, "code 31", "\x1F", true},
      {kHasBadChars, "code 0", std::string(1, '\0'), true},
      {kHasBadChars, "code 128", "\x80", true},
      {kHasBadChars, "code 255", "\xFF", true},
      // Whatever ParseInteger reads.
      {kNotInteger, "decimal", "12", false},
      {kNotInteger, "negative", "-5", false},
      {kNotInteger, "leading blanks", "  3", false},
      {kNotInteger, "nine digits", "999999999", false},
      {kNotInteger, "ten digits within the range", "2147483647", false},
      {kNotInteger, "ten digits beyond the range", "2147483648", true},
      {kNotInteger, "hexadecimal form", "$10", false},
      {kNotInteger, "negated hexadecimal form", "-$10", false},
      {kNotInteger, "letters", "1A", true},
      {kNotInteger, "trailing blank", "3 ", true},
      {kNotInteger, "empty value", "", true},
      // Bare hexadecimal digits of at most 32 significant bits.
      {kNotHexa, "upper case", "FF", false},
      {kNotHexa, "lower case", "ff", false},
      {kNotHexa, "mixed digits", "1A2b", false},
      {kNotHexa, "leading zeros are free", "0000000FF", false},
      {kNotHexa, "eight digits", "FFFFFFFF", false},
      {kNotHexa, "nine significant digits", "100000000", true},
      {kNotHexa, "leading blank", " FF", true},
      {kNotHexa, "trailing blank", "FF ", true},
      {kNotHexa, "plus sign", "+FF", true},
      {kNotHexa, "minus sign", "-FF", true},
      {kNotHexa, "dollar sign", "$FF", true},
      {kNotHexa, "not a digit", "G", true},
      {kNotHexa, "empty value", "", true},
      // "-", "_", digits and letters only.
      {kNotAlphanumeric, "every kind of allowed character", "a-b_C9", false},
      {kNotAlphanumeric, "all letters and digits", "ABCXYZabcxyz0189", false},
      {kNotAlphanumeric, "empty value", "", false},
      {kNotAlphanumeric, "blank", "a b", true},
      {kNotAlphanumeric, "point", "a.b", true},
      {kNotAlphanumeric, "code above 127", "a\xE9", true},
      {kNotAlphanumeric, "character before 0", "/", true},
      {kNotAlphanumeric, "character after 9", ":", true},
      {kNotAlphanumeric, "character before A", "@", true},
      {kNotAlphanumeric, "character after Z", "[", true},
      {kNotAlphanumeric, "character before a", "`", true},
      {kNotAlphanumeric, "character after z", "{", true},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.test.name) + ": " + c.note);
    EXPECT_EQ(c.test.test(c.value), c.fails);
  }
}

TEST(CharClassesTest, EveryCodeHasItsClasses) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    // Where char is signed, codes from 128 up become negative here. They still fall outside every
    // range below, so they count as neither digit nor letter.
    const char c = static_cast<char>(code);
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool hex = digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    const uint8_t classes = kCharClasses[code];
    // This compares `code` and not `c`, which may be negative. Code 127 counts as plain although
    // it is a control character.
    EXPECT_EQ((classes & kPlainChar) != 0, code >= 32 && code <= 127);
    EXPECT_EQ((classes & kDecimalDigit) != 0, digit);
    EXPECT_EQ((classes & kHexDigit) != 0, hex);
    EXPECT_EQ((classes & kAlphanumeric) != 0, digit || letter || c == '-' || c == '_');
  }
}

TEST(CharClassesTest, ClassifiedValueKeepsTheSharedClasses) {
  // Each character can only take classes away, so a value without characters keeps all eight bits.
  // That is why the classes alone can't tell that an empty value is no number.
  EXPECT_EQ(ClassifiedValue("").classes, 0xFF);
  EXPECT_EQ(ClassifiedValue("09").classes, kPlainChar | kAlphanumeric | kHexDigit | kDecimalDigit);
  // F is no decimal digit, so that class goes although 0 has it. In the same way the blank in "a
  // z" leaves only the plain class, and the tab in the last value leaves none.
  EXPECT_EQ(ClassifiedValue("0F").classes, kPlainChar | kAlphanumeric | kHexDigit);
  EXPECT_EQ(ClassifiedValue("a-z").classes, kPlainChar | kAlphanumeric);
  EXPECT_EQ(ClassifiedValue("a z").classes, kPlainChar);
  EXPECT_EQ(ClassifiedValue("a\tz").classes, 0);
}

}  // namespace
}  // namespace lineward
