#include "catalogue/listing_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace lineward {
namespace {

TEST(ListingParserTest, ListFullLinePieces) {
  const std::string long_text(120, 'd');
  const std::string long_name(32, 'n');
  const struct {
    const char* what;
    std::string line;
    std::string name;
    std::string description;
  } cases[] = {
      {"ordinary line", "gamea    \"Game A (set 1)\"", "gamea", "Game A (set 1)"},
      {"real MAME layout", "pacman            \"Pac-Man (Midway)\"", "pacman", "Pac-Man (Midway)"},
      {"nine-character name whole", "abcdefghi \"X\"", "abcdefghi", "X"},
      {"32-character name whole", long_name + " \"X\"", long_name, "X"},
      {"capitals lower-cased", "PacMan \"Pac\"", "pacman", "Pac"},
      {"only A-Z change in the name", "A\xc4_9 \"x\"", "a\xc4_9", "x"},
      {"no blank: empty name", "abc\"def\"", "", "def"},
      {"begins with a blank: empty name", " abc \"d\"", "", "d"},
      {"no quote: line without last character", "abc def", "abc", "abc de"},
      {"only quote is the last character", "abc def\"", "abc", "abc def"},
      {"blank after closing quote", "abc \"Desc\" ", "abc", "Desc\""},
      {"empty description", "abc   \"\"", "abc", ""},
      {"inner quote stays", "abc \"Say \"hi\" now\"", "abc", "Say \"hi\" now"},
      {"no closing quote loses a character", "abc \"Desc", "abc", "Des"},
      {"120-character description whole", "abc \"" + long_text + "\"", "abc", long_text},
      {"long no-quote line whole", "abc " + long_text, "abc", "abc " + long_text.substr(1)},
      {"empty line", "", "", ""},
      {"single quote", "\"", "", ""},
      {"single character", "x", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ListFullLine pieces = ParseListFullLine(c.line);
    std::string name = "old";
    GameName(pieces.name, name);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(pieces.description, c.description);
  }
}

TEST(ListingParserTest, ListClonesLinePieces) {
  const struct {
    const char* what;
    std::string line;
    std::optional<std::pair<std::string, std::string>> pieces;
  } cases[] = {
      {"real MAME layout", "pacman           puckman", {{"pacman", "puckman"}}},
      {"one blank", "a b", {{"a", "b"}}},
      {"rest ignored", "mslug2  neogeo  extra words", {{"mslug2", "neogeo"}}},
      {"case and length kept", "PacManPlus  PUCKMAN", {{"PacManPlus", "PUCKMAN"}}},
      {"begins with a blank: empty clone", " neogeo", {{"", "neogeo"}}},
      {"no blank", "pacman", std::nullopt},
      {"no parent after the blanks", "pacman   ", std::nullopt},
      {"a tab is no blank", "pacman\tpuckman", std::nullopt},
      {"empty line", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ListClonesLine> parsed = ParseListClonesLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.pieces.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->clone, c.pieces->first);
    EXPECT_EQ(parsed->parent, c.pieces->second);
  }
}

}  // namespace
}  // namespace lineward
