#include "catalogue/listing_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/too_many_games.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

// The (name, description, isNeoGeo) triples held, in catalogue order.
std::vector<std::string> Games(const Catalogue& catalogue) {
  std::vector<std::string> games;
  catalogue.ForEach([&](const GameEntry& entry) {
    games.push_back(std::string(entry.name) + "|" + std::string(entry.description) +
                    (entry.isNeoGeo ? "|neogeo" : ""));
  });
  return games;
}

class ListingReaderTest : public ::testing::Test {
 protected:
  ListingReaderTest() { settings_.sectionCase = false; }

  void ReadFull(const std::string& bytes, std::size_t capacity = 100) {
    ReadListFull(bytes, catalogue_, settings_, capacity);
  }
  void ReadClones(const std::string& bytes) { ReadListClones(bytes, catalogue_); }

  Settings settings_;
  Catalogue catalogue_;
};

TEST_F(ListingReaderTest, HeadingIsSkippedAndLinesBecomeGames) {
  ReadFull(
      "Name:             Description:\n"
      "pacman            \"Pac-Man (Midway)\"\n"
      "galaga            \"Galaga (Namco rev. B)\"\n");
  EXPECT_EQ(Games(catalogue_),
            (std::vector<std::string>{"pacman|PAC-MAN (MIDWAY)", "galaga|GALAGA (NAMCO REV. B)"}));
}

TEST_F(ListingReaderTest, DosLineEndsAndLastLineWithoutLineEnd) {
  ReadFull("heading\r\npacman \"Pac\"\r\ngalaga \"Gal\"");
  EXPECT_EQ(Games(catalogue_), (std::vector<std::string>{"pacman|PAC", "galaga|GAL"}));
}

TEST_F(ListingReaderTest, ListingsWithoutGames) {
  for (const char* bytes : {"", "Name:             Description:\n", "heading"}) {
    SCOPED_TRACE(bytes);
    ReadFull(bytes);
    EXPECT_TRUE(catalogue_.empty());
  }
}

TEST_F(ListingReaderTest, FirstLineOfANameWins) {
  ReadFull(
      "h\n"
      "abcdefghij \"First\"\n"
      "abcdefghXY \"Same first eight\"\n"
      "ABCDEFGHIJ \"Capitals\"\n"
      "noblank\n"
      " leading \"Blank\"\n"
      "\n");
  EXPECT_EQ(Games(catalogue_), (std::vector<std::string>{
                                   "abcdefghij|FIRST", "abcdefghxy|SAME FIRST EIGHT", "|NOBLAN"}));
}

TEST_F(ListingReaderTest, EmptyLineGivesTheEmptyNameAndDescription) {
  ReadFull("h\n\nabc \"x\"\n");
  EXPECT_EQ(Games(catalogue_), (std::vector<std::string>{"|", "abc|X"}));
}

// The case rule itself has its own tests in config; here it meets a long
// description, which is held whole.
TEST_F(ListingReaderTest, CaseMethodIsAppliedToTheWholeDescription) {
  settings_.sectionCase = true;
  settings_.fixCase = 'L';
  ReadFull("h\nabc \"" + std::string(117, 'A') + "BCD\"\n");
  ASSERT_NE(catalogue_.FindGame("abc"), nullptr);
  EXPECT_EQ(catalogue_.FindGame("abc")->description, std::string(117, 'a') + "bcd");
}

// Names of 16 and 32 characters, and two that share their first eight, are
// each found whole, with their own descriptions.
TEST_F(ListingReaderTest, LongNamesAreLookedUpWhole) {
  const std::string name16 = "sfiii3nr1abcdefg", name32(32, 'q');
  const std::string description120(120, 'D');
  ReadFull("h\n64street \"64th. Street\"\n64streetj \"64th. Street (Japan)\"\n" + name16 +
           " \"Sixteen\"\n" + name32 + " \"" + description120 + "\"\n");
  EXPECT_EQ(catalogue_.size(), 4u);
  const struct {
    std::string name, description;
  } cases[] = {{"64street", "64TH. STREET"},
               {"64streetj", "64TH. STREET (JAPAN)"},
               {name16, "SIXTEEN"},
               {name32, description120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GameEntry* game = catalogue_.FindGame(c.name);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->name, c.name);
    EXPECT_EQ(game->description, c.description);
  }
  EXPECT_EQ(catalogue_.FindGame(name32.substr(0, 8)), nullptr);
  EXPECT_EQ(catalogue_.FindGame(name32 + "q"), nullptr);
}

TEST_F(ListingReaderTest, UnhandledCaseMethodIsFatalAtTheFirstGame) {
  settings_.sectionCase = true;
  settings_.fixCase = 'X';
  ReadFull("heading only\n");  // no game, no case method needed
  try {
    ReadFull("h\nabc \"x\"\n");
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message(), "Unhandled case method.");
  }
}

TEST_F(ListingReaderTest, CapacityCountsDistinctNames) {
  ReadFull("h\na \"1\"\nb \"2\"\na \"again\"\n", 2);
  EXPECT_EQ(catalogue_.size(), 2u);
  try {
    ReadFull("h\nb \"held\"\nc \"3\"\nd \"4\"\n", 2);
    ADD_FAILURE() << "no TooManyGames";
  } catch (const TooManyGames& error) {
    // Stopped at the first game that did not fit.
    EXPECT_EQ(error.games_found(), 3u);
    EXPECT_EQ(error.capacity(), 2u);
  }
  EXPECT_EQ(catalogue_.size(), 2u);
}

class ListClonesTest : public ListingReaderTest {
 protected:
  void SetUp() override {
    ReadFull("h\nneogeo \"n\"\nmslug \"m\"\nmslugx \"x\"\nparent \"p\"\nclone \"c\"\n");
  }
  bool IsNeoGeo(const char* name) { return catalogue_.FindGame(name)->isNeoGeo; }
};

TEST_F(ListClonesTest, CloneOfNeoGeoIsFlagged) {
  ReadClones("Name:            Clone of:\nmslug            neogeo\nclone   parent\n");
  EXPECT_TRUE(IsNeoGeo("mslug"));
  EXPECT_FALSE(IsNeoGeo("clone"));
  EXPECT_FALSE(IsNeoGeo("neogeo"));
}

TEST_F(ListClonesTest, OnlyTheExactMarkerCounts) {
  ReadClones("h\nmslug NEOGEO\nmslugx neogeox\nclone neogeo extra\n");
  EXPECT_FALSE(IsNeoGeo("mslug"));
  EXPECT_FALSE(IsNeoGeo("mslugx"));
  EXPECT_TRUE(IsNeoGeo("clone"));  // the rest of the line is ignored
}

TEST_F(ListClonesTest, ParentFlagIsCopiedAtThatMoment) {
  ReadClones("h\nmslug neogeo\nmslugx mslug\nclone parent\nparent neogeo\n");
  EXPECT_TRUE(IsNeoGeo("mslugx"));  // its parent was flagged by an earlier line
  EXPECT_FALSE(IsNeoGeo("clone"));  // its parent was flagged only afterwards
  EXPECT_TRUE(IsNeoGeo("parent"));
}

TEST_F(ListClonesTest, LaterLineWins) {
  ReadClones("h\nmslug neogeo\nmslug parent\nclone neogeo\n");
  EXPECT_FALSE(IsNeoGeo("mslug"));
  ReadClones("h\nclone parent\nmslug neogeo\n");
  EXPECT_FALSE(IsNeoGeo("clone"));
  EXPECT_TRUE(IsNeoGeo("mslug"));
}

TEST_F(ListClonesTest, LinesThatBreakTheListingAreSkipped) {
  ReadClones(
      "h\nmslug neogeo\nclone neogeo\n"
      "unknown neogeo\n"    // clone not held
      "mslug unknown\n"     // parent not held: flag unchanged
      "MSLUG parent\n"      // names are taken exactly
      "mslugxyzw parent\n"  // not held
      "clone\n"             // no blank
      "clone    \n"         // no parent
      "\n");
  EXPECT_TRUE(IsNeoGeo("mslug"));
  EXPECT_TRUE(IsNeoGeo("clone"));
  EXPECT_EQ(catalogue_.size(), 5u);
}

TEST_F(ListClonesTest, HeadingOnlyChangesNothing) {
  for (const char* bytes : {"", "mslug neogeo\n"}) {
    SCOPED_TRACE(bytes);
    ReadClones(bytes);
    EXPECT_FALSE(IsNeoGeo("mslug"));
  }
}

}  // namespace
}  // namespace lineward
