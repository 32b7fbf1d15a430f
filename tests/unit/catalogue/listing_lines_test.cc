#include "catalogue/listing_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

// The lines of `listing` when its bytes arrive `step` at a time (0: all at
// once), each arrival followed by as many lines as there are; the last
// call says the listing is complete.
std::vector<std::string> Lines(const std::string& listing, std::size_t step) {
  ListingLines lines;
  std::vector<std::string> taken;
  std::string_view line;
  std::size_t arrived = step == 0 ? listing.size() : 0;
  for (;;) {
    const bool complete = arrived >= listing.size();
    const std::string_view text = std::string_view(listing).substr(0, arrived);
    while (lines.Next(text, complete, line)) taken.emplace_back(line);
    if (complete) return taken;
    arrived += step;
  }
}

TEST(ListingLinesTest, LinesByTheRulesOfTextFiles) {
  const std::string long_line(300, 'x');
  const struct {
    const char* what;
    std::string listing;
    std::vector<std::string> lines;  // after the heading
  } cases[] = {
      {"Unix lines", "h\na\nb\n", {"a", "b"}},
      {"last line without a line end", "h\na\nb", {"a", "b"}},
      {"empty lines count", "h\n\n\na\n", {"", "", "a"}},
      {"heading only", "h\n", {}},
      {"nothing at all", "", {}},
      {"DOS lines", "h\r\na\r\nb\r\n", {"a", "b"}},
      {"a lone CR ends a line", "h\ra\rb", {"a", "b"}},
      {"a CR anywhere makes every LF ordinary", "h\na\nb\r\nc\r\n", {"c"}},
      {"an LF after a lone LF stays", "h\r\na\nb\r\n\nc\r\n", {"a\nb", "\nc"}},
      {"a Ctrl-Z ends the listing",
       "h\na\n\x1a"
       "b\n",
       {"a"}},
      {"a CR after the Ctrl-Z does not count", "h\na\nb\x1a\r\n", {"a", "b"}},
      {"a long line is whole", "h\n" + long_line + "\nb\n", {long_line, "b"}},
  };
  for (const auto& c : cases) {
    for (const std::size_t step : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
      SCOPED_TRACE(std::string(c.what) + ", arriving " + std::to_string(step) + " at a time");
      EXPECT_EQ(Lines(c.listing, step), c.lines);
    }
  }
}

// While no CR has come, an LF may still turn out to be an ordinary
// character: nothing is given out before the rule is known.
TEST(ListingLinesTest, NoLineBeforeTheRuleIsKnown) {
  ListingLines lines;
  std::string_view line;
  std::string listing = "h\na\nb\n";
  EXPECT_FALSE(lines.Next(listing, false, line));
  listing += "c\r\n";  // DOS rules: the heading ran to this CR
  EXPECT_FALSE(lines.Next(listing, false, line));
  listing += "d\r";  // an LF may still follow the CR
  EXPECT_FALSE(lines.Next(listing, false, line));
  listing += "\ne";
  ASSERT_TRUE(lines.Next(listing, false, line));
  EXPECT_EQ(line, "d");
  EXPECT_FALSE(lines.Next(listing, false, line));
  ASSERT_TRUE(lines.Next(listing, true, line));
  EXPECT_EQ(line, "e");
}

TEST(ListingLinesTest, UnixRulesOnceTheLookAheadHoldsNoCr) {
  std::string listing = "h\n" + std::string(ListingLines::kMaxLookAhead, 'a') + "\nb\r\n";
  ListingLines lines;
  std::string_view line;
  ASSERT_TRUE(lines.Next(std::string_view(listing).substr(0, listing.size() - 3), false, line));
  EXPECT_EQ(line.size(), ListingLines::kMaxLookAhead);
  ASSERT_TRUE(lines.Next(listing, true, line));
  EXPECT_EQ(line, "b\r");  // a CR after the look-ahead is an ordinary character
}

}  // namespace
}  // namespace lineward
