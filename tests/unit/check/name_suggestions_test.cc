/*
 * Checks the edit distance with a bound, and the lists of near names drawn from a catalogue. The
 * small fixture pins order, tie-breaking and cut-off by hand; the large catalogue only checks that
 * a slightly altered name leads back to its origin.
 */
#include "check/name_suggestions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lineward {
namespace {

TEST(BoundedEditDistanceTest, CountsEachKindOfEdit) {
  struct Case {
    std::string_view a, b;
    std::size_t distance;  // with the bound 2; 3 means "more than 2"
  };
  const std::vector<Case> cases = {
      {"pacman", "pacman", 0},
      {"pacman", "pacmn", 1},
      {"pacman", "pacmann", 1},
      {"pacman", "pacmen", 1},
      {"pacman", "pcaman", 1},
      {"64streej", "64streetj", 1},
      {"galaga", "galagaxx", 2},
      {"galaga", "glaaga", 1},
      {"galaga", "gaalgx", 2},
      {"dkong", "kong", 1},
      {"dkong", "dk", 3},
      {"abc", "cba", 2},
      {"", "ab", 2},
      {"", "abc", 3},
      {"mslug", "pacman", 3},
      {"ab", "ba", 1},
      {"abcd", "badc", 2},
      {"kof98", "kof89", 1},
  };
  // Swapping two neighbours costs one edit, not two: "galaga" becomes "gaalgx" by swapping "la"
  // and replacing the last "a", so 2. Each pair runs both ways because the distance must not
  // depend on argument order.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(BoundedEditDistance(c.a, c.b, 2), c.distance);
    EXPECT_EQ(BoundedEditDistance(c.b, c.a, 2), c.distance);
  }
}

class NameSuggestionsTest : public ::testing::Test {
 protected:
  std::vector<std::string> Suggest(std::string_view name) {
    // The old entry shows that Suggest replaces the list's contents: were it kept, the cases that
    // expect no names would fail.
    std::vector<std::string_view> close = {"stale"};
    suggestions_.Suggest(name, close);
    return std::vector<std::string>(close.begin(), close.end());
  }

  NameSuggestions suggestions_{{"64streetj", "64street", "pacman", "puckman", "pacmanf", "mspacman",
                                "galaga", "galagao", "galax", "dkongjr", "dkong", "kof98"}};
};

TEST_F(NameSuggestionsTest, NearestFirstAtMostThree) {
  using Names = std::vector<std::string>;
  // Both are one edit away ("j" replaced by "t", or "t" inserted), so byte order decides and the
  // shorter comes first.
  EXPECT_EQ(Suggest("64streej"), (Names{"64street", "64streetj"}));
  // One edit before two; names as near in byte order.
  EXPECT_EQ(Suggest("pacmn"), (Names{"pacman", "pacmanf"}));
  // "galaga" and "galagao" are one edit away, "galax" two, since "ag" must go.
  EXPECT_EQ(Suggest("galagax"), (Names{"galaga", "galagao", "galax"}));
  // "galax" is now three deletions away and drops out.
  EXPECT_EQ(Suggest("galagaxx"), (Names{"galaga", "galagao"}));
  EXPECT_EQ(Suggest("dkongj"), (Names{"dkong", "dkongjr"}));
  // A name far from all, and the empty name.
  EXPECT_EQ(Suggest("zzzzzz"), Names{});
  EXPECT_EQ(Suggest(""), Names{});
}

// A catalogue of 45,000 names of letters and digits, as MAME's are, and
// names one edit from some of them: each finds its own (the speed is the
// benchmark's to measure).
TEST(NameSuggestionsScaleTest, ALargeCatalogue) {
  std::vector<std::string> names;
  std::set<std::string> held;
  uint32_t state = 2024;
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Counts distinct names, so a repeated one costs another round.
  while (names.size() < 45000) {
    std::string name;
    // Unsigned arithmetic wraps by definition, so the fixed seed yields the same names on each
    // run.
    state = state * 1103515245 + 12345;
    // Gives 3 to 9 characters.
    const std::size_t size = 3 + (state >> 16) % 7;
    for (std::size_t i = 0; i < size; ++i) {
      state = state * 1103515245 + 12345;
      name += alphabet[(state >> 16) % alphabet.size()];
    }
    if (held.insert(name).second) names.push_back(name);
  }
  NameSuggestions suggestions(std::vector<std::string_view>(names.begin(), names.end()));
  std::vector<std::string_view> close;
  for (std::size_t i = 0; i < names.size(); i += 450) {
    SCOPED_TRACE(names[i]);
    suggestions.Suggest(names[i] + "_", close);
    ASSERT_FALSE(close.empty());
    // The underscore is not in the alphabet, so one edit must remove or replace it. The nearest
    // names are thus names[i] itself or names[i] plus one character, and the shorter sorts first.
    EXPECT_EQ(close.front(), names[i]);
  }
}

}  // namespace
}  // namespace lineward
