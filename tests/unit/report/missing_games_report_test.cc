/*
 * Checks which games left in a catalogue are listed as missing, how the list is laid out, and what
 * becomes of the catalogue and the counter. Report sets the two options and runs
 * ReportMissingGames on the fixture's members, with the text ending up in fix_text_. These members
 * last for a whole test, so a second call works on what the first one left.
 */
#include "check/missing_games_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/fix_file_report.h"

namespace lineward {
namespace {

class MissingGamesReportTest : public ::testing::Test {
 protected:
  // The tests read fix_text_ as soon as this returns, with no Flush of their own, so the text must
  // have passed through the writer by then.
  void Report(bool noNeoGeo, bool neoGeo) {
    settings_.noNeoGeo = noNeoGeo;
    settings_.neoGeo = neoGeo;
    Configuration config;
    FixFileReport report(fix_file_, config);
    ReportMissingGames(catalogue_, settings_, report, counters_);
  }

  Settings settings_;
  Catalogue catalogue_;
  RunCounters counters_;
  // Declared before the writer that is given its address, so it is built first and destroyed last.
  std::string fix_text_;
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

TEST_F(MissingGamesReportTest, WantedGamesAreListedInCatalogueOrder) {
  const struct {
    const char* what;
    bool noNeoGeo;
    bool neoGeo;
    // Names are padded to 8 characters before "  [ ": "abc" is followed by 5 + 2 spaces, an empty
    // name by 8 + 2.
    std::string list;
    int32_t missing;
  } cases[] = {
      {"both options: every game", true, true,
       "; abc       [ GAME A (SET 1) ]\r\n"
       "; mslug     [ METAL SLUG ]\r\n"
       "; abcdefgh  [ EIGHT ]\r\n"
       ";           [ NAMELESS ]\r\n"
       "; galaga    [  ]\r\n",
       5},
      {"NoNeoGeo only: the other games", true, false,
       "; abc       [ GAME A (SET 1) ]\r\n"
       "; abcdefgh  [ EIGHT ]\r\n"
       ";           [ NAMELESS ]\r\n"
       "; galaga    [  ]\r\n",
       4},
      {"NeoGeo only: the Neo Geo games", false, true, "; mslug     [ METAL SLUG ]\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled anew on each pass, because writing a list empties the catalogue, even of games that
    // were not listed.
    catalogue_.Insert({"abc", "GAME A (SET 1)", false});
    catalogue_.Insert({"mslug", "METAL SLUG", true});
    catalogue_.Insert({"abcdefgh", "EIGHT", false});
    catalogue_.Insert({"", "NAMELESS", false});
    catalogue_.Insert({"galaga", "", false});
    settings_.commentChar = '#';  // the list's semicolons do not follow it
    fix_text_.clear();
    Report(c.noNeoGeo, c.neoGeo);
    EXPECT_EQ(fix_text_, "\r\n; Missing games : \r\n" + c.list);
    // The counter is not reset between passes, so it must be set and not added to: 5, 4, 1 and not
    // 5, 9, 10.
    EXPECT_EQ(counters_.missingGames, c.missing);
    EXPECT_TRUE(catalogue_.empty());
  }
}

// Names longer than 8 characters and long descriptions are written whole,
// each name followed by the same "  [ ".
TEST_F(MissingGamesReportTest, LongNamesAndDescriptionsWhole) {
  // The names have 8, 9, 10, 11 and 32 characters, from the padded width upwards. Cut to 8, three
  // of them would all read "abcdefgh".
  const std::string name32(32, 'n'), description(120, 'D');
  catalogue_.Insert({"abcdefgh", std::string(60, 'E'), false});
  catalogue_.Insert({"64streetj", "64TH. STREET (JAPAN)", false});
  catalogue_.Insert({"abcdefghij", "TEN", false});
  catalogue_.Insert({"abcdefghijk", "ELEVEN", false});
  catalogue_.Insert({name32, description, false});
  Report(true, false);
  EXPECT_EQ(fix_text_,
            "\r\n; Missing games : \r\n"
            "; abcdefgh  [ " +
                std::string(60, 'E') +
                " ]\r\n"
                "; 64streetj  [ 64TH. STREET (JAPAN) ]\r\n"
                "; abcdefghij  [ TEN ]\r\n"
                "; abcdefghijk  [ ELEVEN ]\r\n"
                "; " +
                name32 + "  [ " + description + " ]\r\n");
}

}  // namespace
}  // namespace lineward
