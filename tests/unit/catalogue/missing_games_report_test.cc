/*
 * Runs ReportMissingGames on small catalogues under the four combinations of its two options and
 * compares the exact text written, the count of missing games and, in most tests, what the
 * catalogue still holds. The fixture shares one catalogue, one set of settings, one set of
 * counters and one in-memory output among the steps of a test. A test first inserts its games,
 * then calls Report, and only then looks at the results, because a report that lists games also
 * empties the catalogue.
 */
#include "catalogue/missing_games_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

class MissingGamesReportTest : public ::testing::Test {
 protected:
  // Nothing is reset between calls: a second Report in the same test sees the catalogue, the
  // counters and the text that the first one left.
  void Report(bool noNeoGeo, bool neoGeo) {
    settings_.noNeoGeo = noNeoGeo;
    settings_.neoGeo = neoGeo;
    ReportMissingGames(catalogue_, settings_, fix_file_, counters_);
  }

  Settings settings_;
  Catalogue catalogue_;
  RunCounters counters_;
  std::string fix_text_;
  // Declared after fix_text_, so the string exists before the writer gets its address and is
  // destroyed after it.
  TextWriter fix_file_{&fix_text_};
};

TEST_F(MissingGamesReportTest, EmptyCatalogueWritesNothing) {
  Report(true, true);
  EXPECT_EQ(fix_text_, "");
  EXPECT_EQ(counters_.missingGames, 0);
}

TEST_F(MissingGamesReportTest, NoWantedGameWritesNothingAndKeepsTheCatalogue) {
  catalogue_.Insert({"pacman", "PAC", false});
  catalogue_.Insert({"mslug", "SLUG", true});
  Report(false, false);
  EXPECT_EQ(fix_text_, "");
  EXPECT_EQ(counters_.missingGames, 0);
  EXPECT_EQ(catalogue_.size(), 2u);

  catalogue_.RemoveGame("pacman");
  Report(true, false);  // only a Neo Geo game left
  EXPECT_EQ(fix_text_, "");
  EXPECT_EQ(counters_.missingGames, 0);
  EXPECT_EQ(catalogue_.size(), 1u);
}

TEST_F(MissingGamesReportTest, BothOptionsListEveryGameInCatalogueOrder) {
  catalogue_.Insert({"abc", "GAME A (SET 1)", false});
  catalogue_.Insert({"mslug", "METAL SLUG", true});
  catalogue_.Insert({"abcdefgh", "EIGHT", false});
  catalogue_.Insert({"", "NAMELESS", false});
  Report(true, true);
  // The name column is 10 wide: "abc" is followed by 7 blanks, "abcdefgh" by 2, and the empty name
  // by all 10.
  EXPECT_EQ(fix_text_,
            "\r\n"
            "; Missing games : \r\n"
            "; abc       [ GAME A (SET 1) ]\r\n"
            "; mslug     [ METAL SLUG ]\r\n"
            "; abcdefgh  [ EIGHT ]\r\n"
            ";           [ NAMELESS ]\r\n");
  EXPECT_EQ(counters_.missingGames, 4);
  EXPECT_TRUE(catalogue_.empty());
}

TEST_F(MissingGamesReportTest, NoNeoGeoOnlyListsTheOtherGames) {
  catalogue_.Insert({"abc", "GAME A (SET 1)", false});
  catalogue_.Insert({"mslug", "METAL SLUG", true});
  catalogue_.Insert({"galaga", "", false});
  Report(true, false);
  EXPECT_EQ(fix_text_,
            "\r\n"
            "; Missing games : \r\n"
            "; abc       [ GAME A (SET 1) ]\r\n"
            "; galaga    [  ]\r\n");
  EXPECT_EQ(counters_.missingGames, 2);
  EXPECT_TRUE(catalogue_.empty());
}

TEST_F(MissingGamesReportTest, NeoGeoOnlyListsTheNeoGeoGames) {
  catalogue_.Insert({"abc", "GAME A (SET 1)", false});
  catalogue_.Insert({"mslug", "METAL SLUG", true});
  settings_.commentChar = '#';  // the list's semicolons do not follow it
  Report(false, true);
  EXPECT_EQ(fix_text_, "\r\n; Missing games : \r\n; mslug     [ METAL SLUG ]\r\n");
  EXPECT_EQ(counters_.missingGames, 1);
}

TEST_F(MissingGamesReportTest, LineOfTheLongestDescription) {
  const std::string description(60, 'D');
  catalogue_.Insert({"abcdefgh", description, false});
  Report(true, false);
  const std::string line = "; abcdefgh  [ " + description + " ]";
  // 2 for "; ", 10 for the padded name, 2 for "[ ", 60 for the description and 2 for " ]".
  EXPECT_EQ(line.size(), 76u);
  EXPECT_EQ(fix_text_, "\r\n; Missing games : \r\n" + line + "\r\n");
}

}  // namespace
}  // namespace lineward
