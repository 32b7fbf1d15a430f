/*
 * Checks the catalogue as a container of games: exact lookup by name, iteration in the order of
 * insertion, the Neo Geo flag, removal, and emptying by Clear or Reset. Most tests start from the
 * same three games, one of them flagged and one with an empty name, and compare the names in order
 * after a change. Inserting a held name or flagging an unknown one is ignored, while removing an
 * unknown one is fatal.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/fatal_error.h"

namespace lineward {
namespace {

// The names held, in catalogue order.
std::vector<std::string> Names(const Catalogue& catalogue) {
  // The names are copied, so the result stays usable when the catalogue changes afterwards.
  std::vector<std::string> names;
  catalogue.ForEach([&](const GameEntry& entry) { names.emplace_back(entry.name); });
  return names;
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.Insert({"pacman", "PAC-MAN (MIDWAY)", false});
    catalogue_.Insert({"mslug", "METAL SLUG", true});
    catalogue_.Insert({"", "NAMELESS", false});
  }

  Catalogue catalogue_;
};

// Neither case, nor a prefix, nor a trailing blank may match, and the empty name is a name like
// any other. The name of 255 characters must simply not be found.
TEST_F(CatalogueTest, FindGameMatchesExactly) {
  ASSERT_NE(catalogue_.FindGame("pacman"), nullptr);
  EXPECT_EQ(catalogue_.FindGame("pacman")->description, "PAC-MAN (MIDWAY)");
  EXPECT_TRUE(catalogue_.FindGame("mslug")->isNeoGeo);
  ASSERT_NE(catalogue_.FindGame(""), nullptr);
  EXPECT_EQ(catalogue_.FindGame("PACMAN"), nullptr);
  EXPECT_EQ(catalogue_.FindGame("pacma"), nullptr);
  EXPECT_EQ(catalogue_.FindGame("pacman "), nullptr);
  EXPECT_EQ(catalogue_.FindGame(std::string(255, 'x')), nullptr);
}

TEST_F(CatalogueTest, GameDescriptionOfAnUnknownGame) {
  EXPECT_EQ(catalogue_.GameDescription("pacman"), "PAC-MAN (MIDWAY)");
  EXPECT_EQ(catalogue_.GameDescription("galaga"), "Unrecognised game");
}

// The second pacman is dropped as a whole: description and flag stay as first inserted, and it
// does not move to the end. Only galaga raises the size from 3 to 4.
TEST_F(CatalogueTest, InsertKeepsOrderAndDropsAHeldName) {
  catalogue_.Insert({"pacman", "OTHER", true});
  catalogue_.Insert({"galaga", "GALAGA", false});
  EXPECT_EQ(Names(catalogue_), (std::vector<std::string>{"pacman", "mslug", "", "galaga"}));
  EXPECT_EQ(catalogue_.size(), 4u);
  EXPECT_EQ(catalogue_.GameDescription("pacman"), "PAC-MAN (MIDWAY)");
  EXPECT_FALSE(catalogue_.FindGame("pacman")->isNeoGeo);
}

TEST_F(CatalogueTest, IsWantedGameFollowsNoNeoGeoAndNeoGeo) {
  // Each option governs its own kind of game: noNeoGeo lets in the games without the flag and
  // neoGeo those with it. With noNeoGeo alone pacman is wanted and mslug is not. A game that is
  // not held is unwanted even with both on.
  const struct {
    const char* game;
    bool noNeoGeo;
    bool neoGeo;
    bool wanted;
  } cases[] = {
      {"pacman", false, false, false},                                  // not Neo Geo, NoNeoGeo off
      {"pacman", false, true, false},  {"pacman", true, false, true},   // not Neo Geo, NoNeoGeo on
      {"pacman", true, true, true},    {"mslug", false, false, false},  // Neo Geo, NeoGeo off
      {"mslug", true, false, false},   {"mslug", false, true, true},    // Neo Geo, NeoGeo on
      {"mslug", true, true, true},     {"galaga", true, true, false},   // not held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " noNeoGeo=" + std::to_string(c.noNeoGeo) +
                 " neoGeo=" + std::to_string(c.neoGeo));
    Settings settings;
    settings.noNeoGeo = c.noNeoGeo;
    settings.neoGeo = c.neoGeo;
    EXPECT_EQ(catalogue_.IsWantedGame(c.game, settings), c.wanted);
  }
}

TEST_F(CatalogueTest, RemoveGameTakesTheGameOut) {
  // Takes the middle game, so the order of its neighbours is checked as well.
  catalogue_.RemoveGame("mslug");
  EXPECT_EQ(catalogue_.FindGame("mslug"), nullptr);
  EXPECT_EQ(catalogue_.GameDescription("mslug"), "Unrecognised game");
  EXPECT_EQ(Names(catalogue_), (std::vector<std::string>{"pacman", ""}));
  EXPECT_EQ(catalogue_.size(), 2u);

  catalogue_.RemoveGame("pacman");
  catalogue_.RemoveGame("");
  EXPECT_TRUE(catalogue_.empty());
  EXPECT_TRUE(Names(catalogue_).empty());
}

TEST_F(CatalogueTest, RemoveGameOfAGameNotHeldIsFatal) {
  catalogue_.RemoveGame("pacman");
  // pacman was held until just now, galaga never was, and PACMAN differs only in case. The failed
  // removals must leave the other games in place.
  for (const char* name : {"pacman", "galaga", "PACMAN"}) {
    SCOPED_TRACE(name);
    try {
      catalogue_.RemoveGame(name);
      ADD_FAILURE() << "no FatalError";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), "Unexpected game.");
    }
  }
  EXPECT_EQ(Names(catalogue_), (std::vector<std::string>{"mslug", ""}));
}

// Flagging galaga must neither fail nor add it.
TEST_F(CatalogueTest, SetNeoGeoChangesOnlyAHeldGame) {
  catalogue_.SetNeoGeo("pacman", true);
  catalogue_.SetNeoGeo("mslug", false);
  catalogue_.SetNeoGeo("galaga", true);
  EXPECT_TRUE(catalogue_.FindGame("pacman")->isNeoGeo);
  EXPECT_FALSE(catalogue_.FindGame("mslug")->isNeoGeo);
  EXPECT_EQ(catalogue_.FindGame("galaga"), nullptr);
}

TEST_F(CatalogueTest, ClearEmptiesTheCatalogue) {
  catalogue_.Clear();
  EXPECT_TRUE(catalogue_.empty());
  EXPECT_EQ(catalogue_.FindGame("pacman"), nullptr);
  catalogue_.Insert({"pacman", "AGAIN", false});
  EXPECT_EQ(Names(catalogue_), (std::vector<std::string>{"pacman"}));
}

// A catalogue filled again after Reset holds and finds what a new one
// would: nothing of the games before, and texts of its own, also past the
// first of its blocks (more than a thousand games, and their texts).
TEST_F(CatalogueTest, ResetThenFillAgainHoldsOnlyTheNewGames) {
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("g" + std::to_string(i));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each round removes a game before the reset: in the second, mslug is the last of 3001.
    // Inserting it again later shows that the removal leaves no trace.
    catalogue_.RemoveGame("mslug");
    catalogue_.Reset();
    EXPECT_TRUE(catalogue_.empty());
    EXPECT_EQ(catalogue_.FindGame("pacman"), nullptr);
    EXPECT_TRUE(Names(catalogue_).empty());
    const std::string suffix = round == 0 ? " first" : " second";
    // The description is a temporary that ends with this statement, so the checks below hold only
    // if the catalogue keeps a copy. The suffix differs by round, which would expose a text left
    // from the first.
    for (const std::string& name : names) catalogue_.Insert({name, name + suffix, false});
    catalogue_.Insert({"mslug", "METAL SLUG" + suffix, true});
    EXPECT_EQ(catalogue_.size(), names.size() + 1);
    for (const std::string& name : names) {
      const GameEntry* game = catalogue_.FindGame(name);
      ASSERT_NE(game, nullptr) << name;
      EXPECT_EQ(game->description, name + suffix);
    }
    EXPECT_EQ(Names(catalogue_).front(), "g0");
    EXPECT_EQ(Names(catalogue_).back(), "mslug");
    EXPECT_EQ(catalogue_.GameDescription("mslug"), "METAL SLUG" + suffix);
    EXPECT_TRUE(catalogue_.FindGame("mslug")->isNeoGeo);
  }
}

}  // namespace
}  // namespace lineward
