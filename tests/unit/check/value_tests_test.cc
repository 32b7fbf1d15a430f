/*
 * Checks the integer parser, the tests applied to single values, and the character classes. The
 * value tests return true when the value is bad, and then add one to errorsFound. The table-driven
 * ones take new counters for each row, so that the count belongs to one call; two later tests
 * share counters between calls to show that the counts add up and that other counters stay as they
 * were.
 */
#include "check/value_tests.h"

#include <gtest/gtest.h>

#include <string>

namespace lineward {
namespace {

struct IntegerCase {
  const char* note;
  std::string text;
  bool ok;
  int32_t value;  // expected when ok; 0 otherwise
};

TEST(ParseIntegerTest, AcceptsExactlyTheIntegerSyntax) {
  // The order is blanks, one optional sign, an optional dollar, then at least one digit, with
  // nothing after it. Decimal numbers are limited by value, hexadecimal ones by 32 significant
  // bits, which are read as two's complement before the sign is applied. So "$FFFFFFFF" is -1 and
  // "-$FFFFFFFF" is 1, and "$80000000" passes as INT32_MIN while the same number in decimal,
  // 2147483648, fails. Leading zeros do not count towards either limit.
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
    // No row expects 12345, so the parser must write the result each time, including 0 when it
    // rejects the text.
    int32_t value = 12345;
    EXPECT_EQ(ParseInteger(c.text, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

// Every failing test adds exactly one to errorsFound, a passing one nothing.
void ExpectCount(const RunCounters& counters, bool failed) {
  // Holds only for counters that started at zero and went through a single test.
  EXPECT_EQ(counters.errorsFound, failed ? 1 : 0);
}

struct LengthCase {
  const char* note;
  std::string value;
  uint8_t limit;
  bool fails;
  // Characters beyond the limit, 0 when the value fits. The largest case here, 255 characters
  // against limit 0, just fills the type.
  uint8_t excess;
};

TEST(TooLongTest, ComparesLengthWithLimit) {
  const LengthCase cases[] = {
      {"shorter", "abc", 5, false, 0},
      {"exactly the limit", "abcde", 5, false, 0},
      {"one over", "abcdef", 5, true, 1},
      {"limit zero, empty value", "", 0, false, 0},
      {"limit zero, any character is too much", "abc", 0, true, 3},
      {"empty value", "", 10, false, 0},
      {"longest string against limit zero", std::string(255, 'x'), 0, true, 255},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.note);
    RunCounters counters;
    // A passing call must overwrite this with 0; no row expects 99.
    uint8_t excess = 99;
    EXPECT_EQ(TooLong(counters, c.value, c.limit, excess), c.fails);
    EXPECT_EQ(excess, c.excess);
    ExpectCount(counters, c.fails);
  }
}

struct ValueCase {
  const char* note;
  std::string value;
  // True when the value is bad, which is also what the function under test returns.
  bool fails;
};

TEST(HasBadCharsTest, AcceptsCodes32To127Only) {
  // The range includes code 127. Codes 128 and 255 are negative where char is signed, so a
  // comparison on plain char would go wrong there. "a\x7F" is split from "b" because "b" is a
  // hexadecimal digit and would be read into the escape, and the zero byte is built by count
  // because a plain literal would give an empty string.
  const ValueCase cases[] = {
      {"plain text", "Hello world", false},
      {"empty value", "", false},
      {"blank", " ", false},
      {"code 127",
       "a\x7F"
       "b",
       false},
      {"tab", "a\tb", true},
      {"code 31", "\x1F", true},
      {"code 0", std::string(1, '\0'), true},
      {"code 128", "\x80", true},
      {"code 255", "\xFF", true},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.note);
    RunCounters counters;
    EXPECT_EQ(HasBadChars(counters, c.value), c.fails);
    ExpectCount(counters, c.fails);
  }
}

TEST(NotIntegerTest, FollowsParseInteger) {
  // The same syntax as ParseInteger, so "$10" passes as an integer, while "1A" without the dollar
  // does not.
  const ValueCase cases[] = {
      {"decimal", "12", false},
      {"negative", "-5", false},
      {"leading blanks", "  3", false},
      {"hexadecimal form", "$10", false},
      {"negated hexadecimal form", "-$10", false},
      {"letters", "1A", true},
      {"trailing blank", "3 ", true},
      {"empty value", "", true},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.note);
    RunCounters counters;
    EXPECT_EQ(NotInteger(counters, c.value), c.fails);
    ExpectCount(counters, c.fails);
  }
}

TEST(NotHexaTest, AcceptsBareHexadecimalDigitsOnly) {
  // Stricter than the integer syntax: no blanks, sign or dollar, just digits. The limit is eight
  // significant digits, so "0000000FF" passes with nine characters and "100000000", which needs 33
  // bits, fails.
  const ValueCase cases[] = {
      {"upper case", "FF", false},         {"lower case", "ff", false},
      {"mixed digits", "1A2b", false},     {"leading zeros are free", "0000000FF", false},
      {"eight digits", "FFFFFFFF", false}, {"nine significant digits", "100000000", true},
      {"leading blank", " FF", true},      {"trailing blank", "FF ", true},
      {"plus sign", "+FF", true},          {"minus sign", "-FF", true},
      {"dollar sign", "$FF", true},        {"not a digit", "G", true},
      {"empty value", "", true},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.note);
    RunCounters counters;
    EXPECT_EQ(NotHexa(counters, c.value), c.fails);
    ExpectCount(counters, c.fails);
  }
}

TEST(NotAlphanumericTest, AcceptsHyphenUnderscoreDigitsLetters) {
  // The failing characters are the direct neighbours of each range, where a wrong bound would
  // show. The underscore (95) lies between 'Z' (90) and 'a' (97), so it needs its own check, and
  // one range from 'A' to 'z' would let '[' and '`' in.
  const ValueCase cases[] = {
      {"every kind of allowed character", "a-b_C9", false},
      {"all letters and digits", "ABCXYZabcxyz0189", false},
      {"empty value", "", false},
      {"blank", "a b", true},
      {"point", "a.b", true},
      {"code above 127", "a\xE9", true},
      {"character before 0", "/", true},
      {"character after 9", ":", true},
      {"character before A", "@", true},
      {"character after Z", "[", true},
      {"character before a", "`", true},
      {"character after z", "{", true},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.note);
    RunCounters counters;
    EXPECT_EQ(NotAlphanumeric(counters, c.value), c.fails);
    ExpectCount(counters, c.fails);
  }
}

TEST(ValueTestsTest, EmptyValueFailsOnlyTheNumberTests) {
  // Shared by all five calls: the count stays 0 through the first three, then rises to 2. An empty
  // value has no character that could break a rule, but a number needs at least one digit.
  RunCounters counters;
  uint8_t excess = 0;
  EXPECT_FALSE(TooLong(counters, "", 0, excess));
  EXPECT_FALSE(HasBadChars(counters, ""));
  EXPECT_FALSE(NotAlphanumeric(counters, ""));
  EXPECT_EQ(counters.errorsFound, 0);
  EXPECT_TRUE(NotInteger(counters, ""));
  EXPECT_TRUE(NotHexa(counters, ""));
  EXPECT_EQ(counters.errorsFound, 2);
}

TEST(ValueTestsTest, EachFailingTestCountsOnce) {
  RunCounters counters;
  // A start other than zero shows that the tests add to the count and do not set it.
  counters.errorsFound = 10;
  // Five characters against a limit of 2 give an excess of 3. The tab and the point both break the
  // alphanumeric rule, yet that test adds only one, so the count goes from 10 to 13.
  const std::string value = "a\tb.c";
  uint8_t excess = 0;
  EXPECT_TRUE(TooLong(counters, value, 2, excess));
  EXPECT_TRUE(HasBadChars(counters, value));
  EXPECT_TRUE(NotAlphanumeric(counters, value));
  EXPECT_EQ(excess, 3);
  EXPECT_EQ(counters.errorsFound, 13);
  EXPECT_EQ(counters.correctCheats + counters.totalCheats + counters.ignoredCheats, 0);
}

TEST(CharClassesTest, EveryCodeHasItsClasses) {
  // The counter is an int because an eight-bit one would never reach 256 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char c = static_cast<char>(code);
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool hex = digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    const uint8_t classes = kCharClasses[code];
    // Compares the int code and not c, which may be negative for codes above 127.
    EXPECT_EQ((classes & kPlainChar) != 0, code >= 32 && code <= 127);
    EXPECT_EQ((classes & kDecimalDigit) != 0, digit);
    EXPECT_EQ((classes & kHexDigit) != 0, hex);
    EXPECT_EQ((classes & kAlphanumeric) != 0, digit || letter || c == '-' || c == '_');
  }
}

TEST(CharClassesTest, ClassifiedValueKeepsTheSharedClasses) {
  // The classes of all characters are combined with AND, starting from all bits set. An empty
  // value therefore keeps every bit, and its classes alone cannot tell it from a number.
  EXPECT_EQ(ClassifiedValue("").classes, 0xFF);
  EXPECT_EQ(ClassifiedValue("09").classes, kPlainChar | kAlphanumeric | kHexDigit | kDecimalDigit);
  // '0' has all four classes, but 'F' lacks the decimal one, so only the other three remain.
  EXPECT_EQ(ClassifiedValue("0F").classes, kPlainChar | kAlphanumeric | kHexDigit);
  EXPECT_EQ(ClassifiedValue("a-z").classes, kPlainChar | kAlphanumeric);
  EXPECT_EQ(ClassifiedValue("a z").classes, kPlainChar);
  // The tab has no class at all, and one such character clears the whole result.
  EXPECT_EQ(ClassifiedValue("a\tz").classes, 0);
}

}  // namespace
}  // namespace lineward
