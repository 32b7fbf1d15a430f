/*
 * Feeds values to a ValueSample in pieces and checks that its short text gets the same answers
 * from the value tests as the whole value does. The full value is tested next to the sample, so
 * the expected results come from the value tests themselves and no table of them is kept here. The
 * sample may drop characters, but not one that would change an answer, and where the pieces are
 * cut must not matter.
 */
#include "util/value_sample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/value_tests.h"

namespace lineward {
namespace {

// The sample of `value` taken in pieces of `piece` characters.
ValueSample SampleOf(const std::string& value, std::size_t piece) {
  // An empty value never enters the loop, so its sample is one that Add was never called on.
  // `piece` must be above 0, or `at` would never advance.
  ValueSample sample;
  for (std::size_t at = 0; at < value.size(); at += piece) sample.Add(value.substr(at, piece));
  return sample;
}

// The value tests answer for the sample as for the value, whatever the
// pieces: runs of blanks and zeros of every length where the integer
// syntax has them, numbers at the edge of 32 bits, every class of
// character, values far longer than the sample.
TEST(ValueSampleTest, TestsAnswerAsForTheValue) {
  // Runs of 300 can't fit in a sample of at most 30 characters, so they have to be shortened, and
  // the smaller pieces spread each run over several Add calls. What follows a run still decides
  // the answer: after the zeros, 2147483647 is an integer and 2147483648 is not, so its ten digits
  // must survive.
  const std::string blanks(300, ' '), zeros(300, '0');
  std::vector<std::string> values = {"",
                                     " ",
                                     "0",
                                     "00",
                                     "-",
                                     "+",
                                     "$",
                                     "$0",
                                     "1",
                                     "12",
                                     "-5",
                                     "+7",
                                     "$1F",
                                     "-$1F",
                                     "2147483647",
                                     "2147483648",
                                     "-2147483648",
                                     "-2147483649",
                                     "$FFFFFFFF",
                                     "$100000000",
                                     "FFFFFFFF",
                                     "100000000",
                                     "00FF",
                                     "0x1",
                                     "12 ",
                                     " 12",
                                     "a b",
                                     "pac-man",
                                     "pac_man",
                                     "\t1",
                                     "1\x7f",
                                     "\x80",
                                     "abcdefghijklmnopqrstuvwxyz",
                                     std::string(17, '9'),
                                     blanks + "12",
                                     blanks + "-" + zeros + "12",
                                     blanks + "$" + zeros + "FF",
                                     zeros + "1F",
                                     zeros + "123456789",
                                     zeros + "1234567890A",
                                     zeros,
                                     blanks,
                                     blanks + "x",
                                     "$" + zeros + "FFFFFFFF",
                                     "$" + zeros + "1FFFFFFFF",
                                     zeros + "2147483647",
                                     zeros + "2147483648",
                                     std::string(5000, 'a'),
                                     std::string(5000, 'a') + "\t",
                                     std::string(5000, '7') + "!",
                                     "12" + blanks,
                                     "--1",
                                     "+-1",
                                     "$$1",
                                     "0$1"};
  for (const std::string& value : values) {
    // Pieces of 1 split every value at each character; 100000 exceeds the longest value, 5001
    // characters, and so gives it in a single Add.
    for (const std::size_t piece : {1, 2, 3, 7, 64, 100000}) {
      SCOPED_TRACE("\"" + value.substr(0, 40) + "\" in pieces of " + std::to_string(piece));
      const ValueSample sample = SampleOf(value, piece);
      const std::string text = sample.text();
      // The size counts the characters given, not those kept: 5000 letters report 5000 although
      // the text has at most 30.
      EXPECT_EQ(sample.size(), value.size());
      EXPECT_LE(text.size(), 30u);
      EXPECT_EQ(text.empty(), value.empty());
      // Classes are those shared by all characters, so the tab after 5000 letters has to reach the
      // text; without it the sample would still look alphanumeric.
      EXPECT_EQ(ClassifiedValue(text).classes, ClassifiedValue(value).classes);
      EXPECT_EQ(NotInteger(text), NotInteger(value));
      EXPECT_EQ(NotHexa(text), NotHexa(value));
      // Both start at 0, the value ParseInteger also leaves on failure, so the last comparison
      // holds for refused values too.
      int32_t from_sample = 0, from_value = 0;
      EXPECT_EQ(ParseInteger(text, from_sample), ParseInteger(value, from_value));
      EXPECT_EQ(from_sample, from_value);
    }
  }
}

TEST(ValueSampleTest, ClearBeginsANewValue) {
  ValueSample sample;
  // These 7 characters leave a sign, zeros and digits behind. After Clear the zeros of "00AB" must
  // count as leading again, so one of the two is dropped, and the size must be 4, not 11.
  sample.Add("  -0012");
  sample.Clear();
  sample.Add("00AB");
  EXPECT_EQ(sample.text(), "0AB");
  EXPECT_EQ(sample.size(), 4u);
}

}  // namespace
}  // namespace lineward
