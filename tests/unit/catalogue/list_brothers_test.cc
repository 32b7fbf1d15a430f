#include "catalogue/list_brothers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

// Lines as MAME 0.251 prints them.
TEST(ListBrothersTest, GameAndParentOfALine) {
  struct Case {
    const char* line;
    const char* game_and_parent;  // "" for none
  };
  for (const Case& c : std::vector<Case>{
           {"neogeo/neogeo.cpp    2020bb           neogeo", "2020bb<neogeo"},
           {"neogeo/neogeo.cpp    2020bba          2020bb", "2020bba<2020bb"},
           {"neogeo/neogeo.cpp    aes", ""},
           {"neogeo/neogeo.cpp    neogeo", ""},
           {"neogeo/neogeo.cpp    bjourneyh        bjourney   ", "bjourneyh<bjourney"},
           {"a b c d", ""},
           {"", ""},
       }) {
    SCOPED_TRACE(c.line);
    const auto parsed = ParseListBrothersLine(c.line);
    EXPECT_EQ(parsed ? std::string(parsed->game) + "<" + std::string(parsed->parent) : "",
              c.game_and_parent);
  }
}

}  // namespace
}  // namespace lineward
