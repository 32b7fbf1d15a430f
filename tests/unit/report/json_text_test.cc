/*
 * Pins down the JSON text of strings and counters. A table of byte strings goes through
 * AppendJsonString, which must add a quoted string after what the buffer already holds and keep
 * the result valid UTF-8; the counters are checked as one whole object.
 */
#include "report/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

TEST(JsonTextTest, StringsAreValidUtf8WithJsonEscapes) {
  struct Case {
    const char* what;
    // A std::string carries its length, so the NUL case can hold three bytes with a zero in the
    // middle.
    std::string bytes;
    std::string json;
  };
  // Each bad byte gives its own U+FFFD (ef bf bd), not one for the whole sequence: f4 90 80 80
  // gives four.
  const std::vector<Case> cases = {
      {"plain", "Pac-Man", "\"Pac-Man\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab, line feed, carriage return", "a\tb\nc\rd", "\"a\\tb\\nc\\rd\""},
      {"escape and bell", "\x1b]2;PWNED\x07", "\"\\u001b]2;PWNED\\u0007\""},
      {"delete", "\x7f", "\"\\u007f\""},
      {"the edges of printable ASCII", "\x1f ~\x7f", "\"\\u001f ~\\u007f\""},
      {"NUL", std::string("a\0b", 3), "\"a\\u0000b\""},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xae",
       "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xae\""},
      {"Latin-1 byte", "caf\xe9", "\"caf\xef\xbf\xbd\""},
      {"stray continuation bytes", "\x80\xbf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"overlong slash", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"overlong three bytes", "\xe0\x80\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"above U+10FFFF", "\xf4\x90\x80\x80",
       "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"cut short at the end", "ab\xe2\x82", "\"ab\xef\xbf\xbd\xef\xbf\xbd\""},
      {"cut short before ASCII", "\xe2\x82x", "\"\xef\xbf\xbd\xef\xbf\xbdx\""},
      {"0xFF", "\xff", "\"\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "[";
    AppendJsonString(out, c.bytes);
    EXPECT_EQ(out, "[" + c.json);
  }
}

TEST(JsonTextTest, CountersInDisplayOrder) {
  // The values all differ, so two swapped counters would show; -8 checks that the sign is kept.
  EXPECT_EQ(JsonCounters(RunCounters{1, 2, 3, 4, 5, 6, 7, -8}),
            "{\"gamesFound\":1,\"correctCheats\":2,\"ignoredCheats\":3,\"totalCheats\":4,"
            "\"errorsFound\":5,\"unwantedGames\":6,\"badGameNames\":7,\"missingGames\":-8}");
}

}  // namespace
}  // namespace lineward
