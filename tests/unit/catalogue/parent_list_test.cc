#include "catalogue/parent_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

std::vector<std::string> Order(const ParentList& list) {
  std::vector<std::string> order;
  list.ForEachParentFirst([&](std::string_view game, std::string_view parent) {
    order.push_back(std::string(game) + "<" + std::string(parent));
  });
  return order;
}

TEST(ParentListTest, ParentsComeFirst) {
  ParentList list;
  list.Add("c2", "c1");  // a clone of a clone, before both
  list.Add("c1", "p");
  list.Add("p", "neogeo");
  list.Add("q", "unlisted");
  EXPECT_EQ(Order(list), (std::vector<std::string>{"p<neogeo", "c1<p", "c2<c1", "q<unlisted"}));
}

TEST(ParentListTest, TheLastPairOfAGameCountsAndCirclesEnd) {
  ParentList list;
  list.Add("a", "x");
  list.Add("b", "a");
  list.Add("a", "b");  // takes the place of a<x, and closes a circle
  EXPECT_EQ(Order(list), (std::vector<std::string>{"b<a", "a<b"}));
}

}  // namespace
}  // namespace lineward
