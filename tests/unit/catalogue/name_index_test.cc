#include "catalogue/name_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace lineward {
namespace {

using namespace std::string_literals;

// Every character counts, at any length: a NUL byte like any other, and
// the characters past the eighth.
TEST(NameIndexTest, HashSeesTheWholeName) {
  EXPECT_NE(NameIndex::Hash("a"), NameIndex::Hash("a\0"s));
  EXPECT_NE(NameIndex::Hash(""), NameIndex::Hash("\0"s));
  EXPECT_NE(NameIndex::Hash("64street"), NameIndex::Hash("64streetj"));
  EXPECT_NE(NameIndex::Hash("abcdefghijklmnop"), NameIndex::Hash("abcdefghijklmnoq"));
  EXPECT_NE(NameIndex::Hash(std::string(32, 'x')), NameIndex::Hash(std::string(31, 'x') + "y"));
  EXPECT_EQ(NameIndex::Hash(std::string(40, 'z')), NameIndex::Hash(std::string(40, 'z')));
}

// The index against a map, through many insertions and removals of names
// from a small alphabet, so that runs of neighbouring buckets form, the
// table grows from its first size, and removals shift names back across
// the table's end.
TEST(NameIndexTest, HoldsWhatAMapHoldsThroughGrowthAndRemovals) {
  std::vector<std::string> names;  // by position, as the catalogue holds them
  std::map<std::string, uint32_t> expected;
  NameIndex index;
  const auto hash = [](const std::string& name) { return NameIndex::Hash(name); };
  const auto find = [&](const std::string& name) {
    return index.Find(hash(name), [&](uint32_t position) { return names[position] == name; });
  };
  std::mt19937 random(12345);
  for (int step = 0; step < 20000; ++step) {
    std::string name;
    // Short names, and names that share their first eight characters.
    if (random() % 2 == 0) name = "abcdefgh";
    for (int i = static_cast<int>(random() % 4); i >= 0; --i) name += "abc\0"[random() % 4];
    if (random() % 3 != 0) {
      const bool added = index.Emplace(
          hash(name), [&](uint32_t position) { return names[position] == name; },
          [&] {
            names.push_back(name);
            return static_cast<uint32_t>(names.size() - 1);
          });
      EXPECT_EQ(added, expected.emplace(name, names.size() - 1).second) << name;
    } else if (const auto held = expected.find(name); held != expected.end()) {
      index.Erase(hash(name), held->second);
      expected.erase(held);
    }
    ASSERT_EQ(index.size(), expected.size());
  }
  ASSERT_GT(expected.size(), 100u);
  for (const auto& [name, position] : expected) EXPECT_EQ(find(name), position) << name;
  for (std::size_t position = 0; position < names.size(); ++position) {
    if (!expected.count(names[position])) {
      EXPECT_EQ(find(names[position]), NameIndex::kNone);
    }
  }
}

TEST(NameIndexTest, ReserveKeepsWhatIsHeld) {
  std::vector<std::string> names = {"pacman", "galaga"};
  NameIndex index;
  for (uint32_t position = 0; position < names.size(); ++position)
    index.Emplace(
        NameIndex::Hash(names[position]), [](uint32_t) { return false; }, [&] { return position; });
  index.Reserve(100000);
  for (uint32_t position = 0; position < names.size(); ++position) {
    EXPECT_EQ(index.Find(NameIndex::Hash(names[position]),
                         [&](uint32_t held) { return held == position; }),
              position);
  }
  index.Clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.Find(NameIndex::Hash("pacman"), [](uint32_t) { return true; }), NameIndex::kNone);
}

}  // namespace
}  // namespace lineward
