/*
 * Small cheat files, written inline as lists of lines, go through the scan, and the corrected file
 * is compared byte for byte with the expected text, mostly along with the counters. The tests
 * reach the scan through Scan or ScanToFatalError, and both go to ScanEverySize. It scans once on
 * the fixture's own catalogue, counters and statistics, which the tests then inspect, and repeats
 * the scan on copies with other block sizes and thread counts. The scan takes games out of the
 * catalogue and adds to the counters, so a test that loops over cases has to restore that state
 * before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "check/cheat_file_scanner.h"
#include "report/fix_file_report.h"
#include "unit/check/recording_statistics.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

// The lines joined with CR LF after each.
std::string Dos(std::initializer_list<std::string_view> lines) {
  // A line end follows the last line too, so results can be joined with + to build longer files,
  // and an empty string in the list stands for one empty line.
  std::string text;
  for (std::string_view line : lines) {
    // The text is copied here because a view may point into a temporary string built in the
    // argument list, which is gone once the caller's full expression ends.
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

// Also serves as the predicate of std::equal when two lists of refreshes are compared, so a field
// left out here would go unchecked in both uses.
bool SameCounters(const RunCounters& a, const RunCounters& b) {
  return a.gamesFound == b.gamesFound && a.correctCheats == b.correctCheats &&
         a.ignoredCheats == b.ignoredCheats && a.totalCheats == b.totalCheats &&
         a.errorsFound == b.errorsFound && a.unwantedGames == b.unwantedGames &&
         a.badGameNames == b.badGameNames && a.missingGames == b.missingGames;
}

// missingGames is fixed at 0, so an expectation built here also requires that the scan leaves that
// counter alone.
RunCounters Counters(int32_t games, int32_t correct, int32_t ignored, int32_t total, int32_t errors,
                     int32_t unwanted = 0, int32_t bad_names = 0) {
  return RunCounters{games, correct, ignored, total, errors, unwanted, bad_names, 0};
}

// A mismatch does not stop the test, so the remaining checks and cases still run. missingGames is
// compared as well, though the failure text does not print it.
void ExpectCounters(const RunCounters& actual, const RunCounters& expected) {
  EXPECT_TRUE(SameCounters(actual, expected))
      << "games " << actual.gamesFound << " correct " << actual.correctCheats << " ignored "
      << actual.ignoredCheats << " total " << actual.totalCheats << " errors " << actual.errorsFound
      << " unwanted " << actual.unwantedGames << " bad names " << actual.badGameNames;
}

// Holds a configuration under which a well-formed section passes unchanged, and a catalogue of
// three games. Tests change single settings before scanning, and each test gets a fresh fixture,
// so such changes do not carry over.
class CheatFileScannerTest : public ::testing::Test {
 protected:
  CheatFileScannerTest() {
    Settings& s = config_.settings;
    s.commentChar = ';';
    s.sectionOpen = '[';
    s.sectionClose = ']';
    s.separator = ':';
    // A negative limit switches off the too-much test. Tests of that line set their own limit.
    s.maxCheatByGame = -1;
    s.sectionMatch = true;
    s.sectionCase = false;
    s.fixCase = 'M';
    s.noNeoGeo = true;
    // With this on, mslug, the one entry flagged true in the catalogue, is a wanted game. Tests
    // that need an unwanted game turn it off.
    s.neoGeo = true;
    // The tag carries its own trailing blank. The unwanted-game message begins with another, which
    // is why the expected lines read "#FIX  Unwanted game." with two.
    s.fixTag = "#FIX ";
    // Game (alphanumeric, required), Cpu (integer, required), Name
    // (required), Comment (optional).
    config_.fieldDefs[1] = FieldDef{"Game", kString, 8, true, false};
    config_.fieldDefs[2] = FieldDef{"Cpu", kInt, 1, false, false};
    config_.fieldDefs[3] = FieldDef{"Name", kString, 20, false, false};
    config_.fieldDefs[4] = FieldDef{"Comment", kString, 10, false, true};
    // Entries count from 1, and this is the number of the last one. Text after the fourth
    // separator is therefore not checked, as the "extra fields not looked at" case shows.
    config_.fieldCount = 4;
    // Descriptions as the catalogue stores them with SectionCase off.
    catalogue_.Insert(GameEntry{"pacman", "PAC-MAN", false});
    catalogue_.Insert(GameEntry{"galaga", "GALAGA", false});
    catalogue_.Insert(GameEntry{"mslug", "METAL SLUG", true});
  }

  // Scans `input` and returns the corrected file. The same scan in small
  // blocks, so that the seams fall everywhere, and with worker threads, must
  // give the same file, counters, refreshes and catalogue.
  std::string Scan(std::string_view input) {
    // Stays empty unless a scan throws, so an unexpected FatalError shows up as its own failure
    // and not just as a shortened file.
    std::string message;
    const std::string output = ScanEverySize(input, message);
    EXPECT_EQ(message, "") << "a FatalError";
    return output;
  }

  // The corrected file up to a FatalError, and its message.
  std::string ScanToFatalError(std::string_view input, std::string& message) {
    // The returned text is what had been written when the error was thrown, which lets a test pin
    // down the last line that got out.
    const std::string output = ScanEverySize(input, message);
    EXPECT_NE(message, "") << "no FatalError";
    return output;
  }

  // Looks at the catalogue that the first scan of ScanEverySize worked on. A game is gone from it
  // once a cheat line under a header has named it.
  bool Holds(std::string_view game) const { return catalogue_.FindGame(game) != nullptr; }

  Configuration config_;
  Catalogue catalogue_;
  // Declared before statistics_, whose initialiser uses it: members are initialised in the order
  // of their declaration.
  RunCounters counters_;
  testing::RecordingStatistics statistics_{counters_};

 private:
  // Lists the entries in the order ForEach visits them. Since the lists are later compared element
  // by element, two catalogues must agree in order as well as in content.
  static std::vector<GameEntry> HeldGames(const Catalogue& catalogue) {
    std::vector<GameEntry> games;
    catalogue.ForEach([&games](const GameEntry& game) { games.push_back(game); });
    return games;
  }
  // Reduces the entries to their names as strings of their own, which compare by value with ==.
  static std::vector<std::string> Names(const std::vector<GameEntry>& games) {
    std::vector<std::string> names;
    for (const GameEntry& game : games) names.emplace_back(game.name);
    return names;
  }

  // One scan of `input`; `message` receives a FatalError's message.
  static std::string ScanOnce(std::string_view input, const ScanOptions& options,
                              Configuration& config, Catalogue& catalogue, RunCounters& counters,
                              testing::RecordingStatistics& statistics, std::string& message) {
    std::string output;
    LineReader reader(input);
    // No line end is set, so the writer's default applies. The expected files have CR LF even
    // where the input has LF alone.
    TextWriter writer(&output);
    try {
      // Built inside the try block, so the report is destroyed before the flush below, whether the
      // scan returns or throws.
      FixFileReport report(writer, config);
      ScanCheatFile(reader, report, config, catalogue, counters, statistics, options);
    } catch (const FatalError& error) {
      // Assigned only when a FatalError is caught, so callers must pass in an empty string; an
      // older message would otherwise survive a scan that succeeds.
      message = error.message();
    }
    // Comes after the catch so that lines written before a FatalError also reach `output`.
    writer.Flush();
    return output;
  }

  // The first scan, with default options, gives the reference result and is the one whose effects
  // stay in the fixture. The six others start from the state saved before it and must match it in
  // everything compared below, including a FatalError's message.
  std::string ScanEverySize(std::string_view input, std::string& message) {
    // This and the other starting values are saved before the first scan, which changes the
    // catalogue and the counters.
    const Configuration config_before = config_;
    // The catalogue is not copied: each scan gets one built alike.
    const std::vector<GameEntry> games_before = HeldGames(catalogue_);
    const RunCounters counters_before = counters_;
    // statistics_.shown grows over several calls within one test. The refreshes of this scan are
    // those from this index on.
    const std::size_t shown_before = statistics_.shown.size();
    const std::string output =
        ScanOnce(input, ScanOptions{}, config_, catalogue_, counters_, statistics_, message);
    // The pairs are threads and block size. Blocks of one byte put a seam between each CR and its
    // LF; 5, 7 and 64 let the seams fall at shifting places within lines and fields.
    for (const ScanOptions options : {ScanOptions{1, 1}, ScanOptions{1, 5}, ScanOptions{1, 64},
                                      ScanOptions{2, 1}, ScanOptions{4, 5}, ScanOptions{16, 7}}) {
      SCOPED_TRACE(std::to_string(options.threads) + " threads, blocks of " +
                   std::to_string(options.block_size));
      Configuration config = config_before;
      Catalogue catalogue;
      for (const GameEntry& game : games_before) catalogue.Insert(game);
      // Starts from the saved values and not from zero, because a test may call Scan twice without
      // resetting counters_, and the totals would then differ.
      RunCounters counters = counters_before;
      testing::RecordingStatistics statistics(counters);
      std::string block_message;
      EXPECT_EQ(ScanOnce(input, options, config, catalogue, counters, statistics, block_message),
                output);
      EXPECT_EQ(block_message, message);
      EXPECT_TRUE(SameCounters(counters, counters_));
      // Given both end iterators, std::equal also fails when the numbers of refreshes differ.
      // Skipping `shown_before` entries leaves out those of earlier scans.
      EXPECT_TRUE(std::equal(statistics.shown.begin(), statistics.shown.end(),
                             statistics_.shown.begin() + static_cast<std::ptrdiff_t>(shown_before),
                             statistics_.shown.end(), SameCounters));
      EXPECT_EQ(Names(HeldGames(catalogue)), Names(HeldGames(catalogue_)));
    }
    return output;
  }
};

// Nothing here is at fault, so the output equals the input. "PacMan" passes as pacman because game
// names are compared without regard to case, and both cheat lines count as correct.
TEST_F(CheatFileScannerTest, CopiesEveryKindOfLine) {
  const std::string input = Dos({"; a comment", "", ";[PAC-MAN]", "pacman:0:Invincible",
                                 "PacMan:1:Lives:Set 9", ";; closing comment", ""});
  EXPECT_EQ(Scan(input), input);
  ExpectCounters(counters_, Counters(1, 2, 0, 2, 0));
  EXPECT_EQ(statistics_.shown.size(), 8u);  // seven lines, then once more
  EXPECT_FALSE(Holds("pacman"));
  EXPECT_TRUE(Holds("galaga"));
}

TEST_F(CheatFileScannerTest, EmptyFileGivesOneEmptyLine) {
  // The second input begins with Ctrl-Z, which ends the text at once, so its header is never seen
  // and both inputs behave alike. The hex escape stops at the semicolon; a hex digit placed there
  // would become part of it.
  for (std::string_view input : {std::string_view(""), std::string_view("\x1A;[PAC-MAN]\r\n")}) {
    SCOPED_TRACE(input.size());
    counters_ = RunCounters{};
    // Cleared so that the size checked below covers this input alone: one refresh before the
    // single empty line and one after it.
    statistics_.shown.clear();
    EXPECT_EQ(Scan(input), "\r\n");
    ExpectCounters(counters_, RunCounters{});
    EXPECT_EQ(statistics_.shown.size(), 2u);
  }
}

TEST_F(CheatFileScannerTest, LinesAreCopiedWholeWithCrLf) {
  const std::string long_comment = ";" + std::string(299, 'x');
  struct Case {
    const char* what;
    std::string input;
    std::string output;
  };
  // A missing final line end is supplied, but a Ctrl-Z straight after CR LF does not begin another
  // line. Only a file with no text at all gives an empty line.
  const std::vector<Case> cases = {
      {"last line without a line end", "; one\r\n; two", "; one\r\n; two\r\n"},
      {"CR LF then Ctrl-Z: no extra line", "; one\r\n\x1A", "; one\r\n"},
      {"Unix line ends", "; one\n; two\n", "; one\r\n; two\r\n"},
      {"a line of 300 characters whole", long_comment + "\r\n; next\r\n",
       long_comment + "\r\n; next\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Scan(c.input), c.output);
  }
}

// Long names, long descriptions and brackets in descriptions: found and
// accepted whole (and, through ScanEverySize, the same in pieces of a few
// bytes).
TEST_F(CheatFileScannerTest, LongTextsAreCheckedWhole) {
  // Exactly 100 characters: 1 + 98 + 1. The differing last letter makes a comparison or copy that
  // stops short visible.
  const std::string hundred = "A" + std::string(98, 'B') + "C";
  catalogue_.Insert(GameEntry{"64street", "64TH. STREET", false});
  catalogue_.Insert(GameEntry{"64streetj", "64TH. STREET (JAPAN)", false});
  catalogue_.Insert(GameEntry{"mjfbunny", "MAHJONG FINAL BUNNY [BET] (JAPAN)", false});
  catalogue_.Insert(GameEntry{"pipibibsbl", "PIPI & BIBIS / WHOOPEE (JAPAN) [BOOTLEG ?]", false});
  catalogue_.Insert(GameEntry{"hundred", hundred, false});
  // "pipibibsbl" has 10 characters and would be reported as too long under the fixture's length of
  // 8.
  config_.fieldDefs[1].Len = 10;
  config_.fieldDefs[3].Len = 300;
  const std::string name300(300, 'n');
  // "64streetj" and "64street" share their first 8 characters, so a lookup cut off there would
  // find the wrong game. In the bracket cases the description holds a ] of its own, so the header
  // text must run past the first one. The last case has 301 characters against a length of 300,
  // hence (+1).
  const struct {
    const char* what;
    std::string input;
    std::string output;
    int32_t bad_names;
  } cases[] = {
      {"a 9-character name finds its own game",
       Dos({"; [ 64th. Street (Japan) ]", "64streetj:0:x"}),
       Dos({"; [ 64th. Street (Japan) ]", "64streetj:0:x"}), 0},
      {"and is told from the 8-character one", Dos({"; [ 64th. Street ]", "64streetj:0:x"}),
       Dos({"; [ 64th. Street ]", "#FIX ; [ 64TH. STREET (JAPAN) ]", "64streetj:0:x"}), 1},
      {"an exact 100-character header", Dos({"; [ " + hundred + " ]", "hundred:0:x"}),
       Dos({"; [ " + hundred + " ]", "hundred:0:x"}), 0},
      {"a 100-character header corrected whole", Dos({"; [ " + hundred + "D ]", "hundred:0:x"}),
       Dos({"; [ " + hundred + "D ]", "#FIX ; [ " + hundred + " ]", "hundred:0:x"}), 1},
      {"[BET] in the description", Dos({"; [ Mahjong Final Bunny [BET] (Japan) ]", "mjfbunny:0:x"}),
       Dos({"; [ Mahjong Final Bunny [BET] (Japan) ]", "mjfbunny:0:x"}), 0},
      {"[bootleg ?] at the end of the description",
       Dos({"; [ Pipi & Bibis / Whoopee (Japan) [bootleg ?] ]", "pipibibsbl:0:x"}),
       Dos({"; [ Pipi & Bibis / Whoopee (Japan) [bootleg ?] ]", "pipibibsbl:0:x"}), 0},
      {"Len 300 allows 300", Dos({"; [ Pac-Man ]", "pacman:0:" + name300}),
       Dos({"; [ Pac-Man ]", "pacman:0:" + name300}), 0},
      {"Len 300, one more", Dos({"; [ Pac-Man ]", "pacman:0:" + name300 + "n"}),
       Dos({"; [ Pac-Man ]", "Name : Long name (+1) / #FIX pacman:0:" + name300 + "n"}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    counters_ = RunCounters{};
    // Scanning removes the case's game from catalogue_. This copy, taken beforehand, is used to
    // refill it so that the next case finds all the games again.
    Catalogue held;
    catalogue_.ForEach([&held](const GameEntry& game) { held.Insert(game); });
    EXPECT_EQ(Scan(c.input), c.output);
    EXPECT_EQ(counters_.badGameNames, c.bad_names);
    catalogue_.Clear();
    held.ForEach([this](const GameEntry& game) { catalogue_.Insert(game); });
  }
}

TEST_F(CheatFileScannerTest, BadHeaderGetsACorrectedHeaderAboveTheFirstCheat) {
  config_.settings.commentChar = '#';  // the proposed header still begins with "; "
  // The header can be judged only when a cheat line names the game, so the correction lands below
  // the comment that follows the header. It counts as a bad name, not as an error.
  EXPECT_EQ(Scan(Dos({"# [Pac Man] 1980", "# about it", "pacman:0:Invincible", "pacman:1:Lives"})),
            Dos({"# [Pac Man] 1980", "# about it", "#FIX ; [ PAC-MAN ]", "pacman:0:Invincible",
                 "pacman:1:Lives"}));
  ExpectCounters(counters_, Counters(1, 2, 0, 2, 0, 0, 1));
  EXPECT_FALSE(Holds("pacman"));
}

TEST_F(CheatFileScannerTest, UnwantedGameGetsItsLineAboveTheFirstCheat) {
  config_.settings.neoGeo = false;
  // Being unwanted does not affect the cheat lines: both are copied without a tag and count as
  // correct, and the error count stays 0.
  EXPECT_EQ(Scan(Dos({";[Metal Slug]", "; about it", "mslug:0:Invincible", "mslug:1:Lives"})),
            Dos({";[Metal Slug]", "; about it", "#FIX  Unwanted game.", "mslug:0:Invincible",
                 "mslug:1:Lives"}));
  ExpectCounters(counters_, Counters(1, 2, 0, 2, 0, 1, 0));
  EXPECT_FALSE(Holds("mslug"));  // removed, wanted or not
}

// Both findings wait for the first cheat line, so their order must be fixed. Each adds to its own
// counter.
TEST_F(CheatFileScannerTest, CorrectedHeaderComesBeforeTheUnwantedLine) {
  config_.settings.neoGeo = false;
  EXPECT_EQ(
      Scan(Dos({";[Slug]", "mslug:0:Invincible"})),
      Dos({";[Slug]", "#FIX ; [ METAL SLUG ]", "#FIX  Unwanted game.", "mslug:0:Invincible"}));
  ExpectCounters(counters_, Counters(1, 1, 0, 1, 0, 1, 1));
  EXPECT_FALSE(Holds("mslug"));
}

TEST_F(CheatFileScannerTest, FaultyCheatLinesCarryMessagesThenTheTag) {
  config_.settings.ignoreField = 4;
  config_.settings.ignoreValue = "Skip";
  struct Case {
    const char* what;
    std::string line;      // after ";[PAC-MAN]" and "pacman:0:First"
    std::string output;    // its output line
    RunCounters counters;  // after the whole scan
  };
  // Correct and ignored add up to the total in each case, so a faulty line still counts as one of
  // them. Errors count the faults, not the lines: "galaga:x:Lives:Far too long" gives 3, for
  // misplaced, Cpu, and a comment of 12 characters against 10. "Missing field" adds nothing, so
  // "pacman:1" gets a message but no tag, while "pacman" gets the tag from its one counted fault,
  // "Not integer".
  const std::vector<Case> cases = {
      {"correct", "pacman:1:Lives", "pacman:1:Lives", Counters(1, 2, 0, 2, 0)},
      {"game name compared in lower case", "PACMAN:1:Lives", "PACMAN:1:Lives",
       Counters(1, 2, 0, 2, 0)},
      {"field fault", "pacman:x:Lives", "Cpu : Not integer / #FIX pacman:x:Lives",
       Counters(1, 2, 0, 2, 1)},
      {"misplaced", "galaga:1:Lives", "Misplaced / #FIX galaga:1:Lives", Counters(1, 2, 0, 2, 1)},
      {"misplaced, then the field messages", "galaga:x:Lives:Far too long",
       "Misplaced / Cpu : Not integer / Comment : Long name (+2) / #FIX galaga:x:Lives:Far too "
       "long",
       Counters(1, 2, 0, 2, 3)},
      {"missing required text alone: no tag", "pacman:1", "Name : Missing field / pacman:1",
       Counters(1, 2, 0, 2, 0)},
      {"missing fields, counted", "pacman",
       "Cpu : Not integer / Cpu : Missing field / Name : Missing field / #FIX pacman",
       Counters(1, 2, 0, 2, 1)},
      {"extra fields not looked at", "pacman:1:Lives:Note:$$$:\t", "pacman:1:Lives:Note:$$$:\t",
       Counters(1, 2, 0, 2, 0)},
      {"ignored, no fault", "pacman:1:Lives:Skip", "pacman:1:Lives:Skip", Counters(1, 1, 1, 2, 0)},
      {"ignored and faulty", "pacman:x:Lives:Skip", "Cpu : Not integer / #FIX pacman:x:Lives:Skip",
       Counters(1, 1, 1, 2, 1)},
      {"ignored and misplaced", "galaga:1:Lives:Skip", "Misplaced / #FIX galaga:1:Lives:Skip",
       Counters(1, 1, 1, 2, 1)},
      {"blank-only line is a cheat line", "   ",
       "Misplaced / Game : Not alpha / Cpu : Not integer / Cpu : Missing field / Name : Missing "
       "field / #FIX    ",
       Counters(1, 2, 0, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's scan removed pacman. Without this the header would be answered with
    // "Unrecognised game" and the expected output would not hold.
    catalogue_.Insert(GameEntry{"pacman", "PAC-MAN", false});
    counters_ = RunCounters{};
    EXPECT_EQ(Scan(Dos({";[PAC-MAN]", "pacman:0:First", c.line})),
              Dos({";[PAC-MAN]", "pacman:0:First", c.output}));
    ExpectCounters(counters_, c.counters);
  }
}

// The counterpart of the blank-only case above: here the same line is taken as a comment, so just
// one cheat is counted. The header has to begin with a blank too.
TEST_F(CheatFileScannerTest, BlankOnlyLineIsACommentWhenTheCommentCharacterIsTheBlank) {
  config_.settings.commentChar = ' ';
  EXPECT_EQ(Scan(Dos({" [PAC-MAN]", "pacman:0:First", "   "})),
            Dos({" [PAC-MAN]", "pacman:0:First", "   "}));
  ExpectCounters(counters_, Counters(1, 1, 0, 1, 0));
}

// The first section takes pacman out of the catalogue, so the second one looks it up in vain and
// is treated like a game that was never listed. Both headers count as games found.
TEST_F(CheatFileScannerTest, SecondSectionOfAGameWithSectionMatchOn) {
  EXPECT_EQ(Scan(Dos({";[PAC-MAN]", "pacman:0:First", ";[PAC-MAN]", "pacman:1:Second"})),
            Dos({";[PAC-MAN]", "pacman:0:First", ";[PAC-MAN]", "#FIX ; [ Unrecognised game ]",
                 "pacman:1:Second"}));
  ExpectCounters(counters_, Counters(2, 2, 0, 2, 0, 0, 1));
}

TEST_F(CheatFileScannerTest, UnknownGameWithSectionMatchOnIsReportedAndKeepsTheCatalogue) {
  config_.settings.neoGeo = false;  // no wanted test either: no unwanted line
  EXPECT_EQ(
      Scan(Dos({";[Dig Dug]", "digdug:0:First", "digdug:1:Second"})),
      Dos({";[Dig Dug]", "#FIX ; [ Unrecognised game ]", "digdug:0:First", "digdug:1:Second"}));
  ExpectCounters(counters_, Counters(1, 2, 0, 2, 0, 0, 1));
  EXPECT_EQ(catalogue_.size(), 3u);
}

// The header already reads like the text proposed for a game not in the catalogue, so there is no
// difference to report and the bad-name count stays 0.
TEST_F(CheatFileScannerTest, UnknownHeaderNamedUnrecognisedGamePassesUnderM) {
  config_.settings.sectionCase = true;
  config_.settings.fixCase = 'M';
  EXPECT_EQ(Scan(Dos({";[Unrecognised game]", "digdug:0:First"})),
            Dos({";[Unrecognised game]", "digdug:0:First"}));
  ExpectCounters(counters_, Counters(1, 1, 0, 1, 0));
  EXPECT_EQ(catalogue_.size(), 3u);
}

TEST_F(CheatFileScannerTest, GameMissingFromTheCatalogueIsFatalWithSectionMatchOff) {
  config_.settings.sectionMatch = false;
  struct Case {
    const char* what;
    std::string input;
    std::string written;  // the corrected file when the run ends
  };
  // The header is copied before its game is known, so it is the last line written. The cheat line
  // that brings the error is not, and "; never" is not reached.
  const std::vector<Case> cases = {
      {"second section of a game",
       Dos({";[Pac-Man]", "pacman:0:First", ";[Pac-Man again]", "pacman:1:Second", "; never"}),
       Dos({";[Pac-Man]", "pacman:0:First", ";[Pac-Man again]"})},
      {"game MAME does not list", Dos({";[Dig Dug]", "digdug:0:First"}), Dos({";[Dig Dug]"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed by the first case, whose second section is fatal because its first section removes
    // pacman. The second case fails on digdug whatever is done here.
    catalogue_.Insert(GameEntry{"pacman", "PAC-MAN", false});
    // A new string for each case, since a scan that does not throw leaves it untouched.
    std::string message;
    EXPECT_EQ(ScanToFatalError(c.input, message), c.written);
    EXPECT_EQ(message, "Unexpected game.");
  }
}

// The same unlisted game ends the run in the test above. With this header text it passes, and no
// bad name is counted.
TEST_F(CheatFileScannerTest, SectionMatchOffSkipsTheCatalogueForAHeaderNamedUnrecognisedGame) {
  config_.settings.sectionMatch = false;
  EXPECT_EQ(Scan(Dos({";[Unrecognised game]", "digdug:0:First"})),
            Dos({";[Unrecognised game]", "digdug:0:First"}));
  ExpectCounters(counters_, Counters(1, 1, 0, 1, 0));
}

TEST_F(CheatFileScannerTest, TooManyCheatsLineStandsAboveTheHeaderThatEndsTheSection) {
  struct Case {
    const char* what;
    int32_t limit;
    std::string input;
    std::string output;
    int32_t errors;
  };
  const std::string five =
      Dos({"pacman:0:A", "pacman:1:B", "pacman:2:C", "pacman:3:D", "pacman:4:E"});
  const std::string tail = Dos({";[GALAGA]", "galaga:0:A"});
  // The line gives the cheats beyond the limit: 5 - 2 = 3, while exactly 5 under a limit of 5 is
  // allowed. It follows the section's closing comment and empty line, directly above the next
  // header, or ends the file for the last section. Each such line adds one error, so limit 0 with
  // two sections of one cheat gives 2. In the last case the 2 are one misplaced line and one
  // too-much line, for 3 - 2 = 1.
  const std::vector<Case> cases = {
      {"limit 2, five cheats", 2, Dos({";[PAC-MAN]"}) + five + Dos({"; end", ""}) + tail,
       Dos({";[PAC-MAN]"}) + five + Dos({"; end", "", "#FIX Too much cheats : remove 3 cheats."}) +
           tail,
       1},
      {"limit 5, five cheats", 5, Dos({";[PAC-MAN]"}) + five + tail,
       Dos({";[PAC-MAN]"}) + five + tail, 0},
      {"limit 0, one cheat each", 0, Dos({";[PAC-MAN]", "pacman:0:A"}) + tail,
       Dos({";[PAC-MAN]", "pacman:0:A", "#FIX Too much cheats : remove 1 cheats."}) + tail +
           Dos({"#FIX Too much cheats : remove 1 cheats."}),
       2},
      {"limit 0, empty section", 0, Dos({";[PAC-MAN]", ";[GALAGA]"}),
       Dos({";[PAC-MAN]", ";[GALAGA]"}), 0},
      {"negative limit: no test", -1, Dos({";[PAC-MAN]"}) + five + tail,
       Dos({";[PAC-MAN]"}) + five + tail, 0},
      {"misplaced and ignored lines count", 2,
       Dos({";[PAC-MAN]", "pacman:0:A", "galaga:1:B", "pacman:2:C:Skip", ";[GALAGA]"}),
       Dos({";[PAC-MAN]", "pacman:0:A", "Misplaced / #FIX galaga:1:B", "pacman:2:C:Skip",
            "#FIX Too much cheats : remove 1 cheats.", ";[GALAGA]"}),
       2},
  };
  config_.settings.ignoreField = 4;
  config_.settings.ignoreValue = "Skip";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both games are put back because a case may have removed them; a case needs each one held
    // when its section begins.
    catalogue_.Insert(GameEntry{"pacman", "PAC-MAN", false});
    catalogue_.Insert(GameEntry{"galaga", "GALAGA", false});
    counters_ = RunCounters{};
    config_.settings.maxCheatByGame = c.limit;
    EXPECT_EQ(Scan(c.input), c.output);
    EXPECT_EQ(counters_.errorsFound, c.errors);
  }
}

TEST_F(CheatFileScannerTest, LastSectionIsTestedAtTheEndOfTheFile) {
  config_.settings.maxCheatByGame = 1;
  const std::string input = Dos({";[PAC-MAN]", "pacman:0:A", "pacman:1:B", "pacman:2:C", "; end"});
  // No header follows to end the section, so the end of the file does it: 3 cheats less the limit
  // of 1 leaves 2 to remove.
  EXPECT_EQ(Scan(input), input + Dos({"#FIX Too much cheats : remove 2 cheats."}));
  ExpectCounters(counters_, Counters(1, 3, 0, 3, 1));
  // The last refresh shows the count of the too-much line.
  ASSERT_EQ(statistics_.shown.size(), 6u);
  // Taken before the fifth line, "; end", when the section is still open and its excess not yet
  // counted.
  EXPECT_EQ(statistics_.shown[4].errorsFound, 0);
  EXPECT_EQ(statistics_.shown[5].errorsFound, 1);
}

TEST_F(CheatFileScannerTest, CheatLinesBeforeTheFirstHeaderBelongToNoSection) {
  config_.settings.maxCheatByGame = 1;
  // Three cheat lines stand here against a limit of 1, naming three games, without a too-much or
  // misplaced message. The field tests do apply, so "mslug:x:C" gives the one error.
  EXPECT_EQ(Scan(Dos({"galaga:0:A", "pacman:0:B", "mslug:x:C", ";[PAC-MAN]", "pacman:0:D"})),
            Dos({"galaga:0:A", "pacman:0:B", "Cpu : Not integer / #FIX mslug:x:C", ";[PAC-MAN]",
                 "pacman:0:D"}));
  // Not misplaced, no header or wanted test, no removal, no too-much line.
  ExpectCounters(counters_, Counters(1, 4, 0, 4, 1));
  EXPECT_TRUE(Holds("galaga"));
  EXPECT_TRUE(Holds("mslug"));
  EXPECT_FALSE(Holds("pacman"));
}

TEST_F(CheatFileScannerTest, HeaderDirectlyFollowedByHeader) {
  // The first header has no cheat line to name its game, so its text is not compared with any
  // description. It still counts as a game found.
  EXPECT_EQ(Scan(Dos({";[Wrong]", ";[GALAGA]", "galaga:0:A"})),
            Dos({";[Wrong]", ";[GALAGA]", "galaga:0:A"}));
  ExpectCounters(counters_, Counters(2, 1, 0, 1, 0));
  EXPECT_TRUE(Holds("pacman"));  // left for the missing-games list
  EXPECT_FALSE(Holds("galaga"));
}

TEST_F(CheatFileScannerTest, StatisticsAreShownBeforeEveryLineAndOnceAfter) {
  config_.settings.maxCheatByGame = 1;
  Scan(Dos({";[PAC-MAN]", "pacman:0:A", "galaga:0:B", ";[GALAGA]", "galaga:x:C"}));
  // Entry i holds the counters just before line i + 1 is handled. Entry 3 has the error of the
  // misplaced "galaga:0:B". Entry 4 adds the too-much line, because the second header ends a
  // section of 2 cheats against a limit of 1. Entry 5 adds the fault in "galaga:x:C".
  const std::vector<RunCounters> expected = {
      Counters(0, 0, 0, 0, 0), Counters(1, 0, 0, 0, 0), Counters(1, 1, 0, 1, 0),
      Counters(1, 2, 0, 2, 1), Counters(2, 2, 0, 2, 2), Counters(2, 3, 0, 3, 3),
  };
  // Stops the test on a difference in length, since the loop below indexes both lists.
  ASSERT_EQ(statistics_.shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectCounters(statistics_.shown[i], expected[i]);
  }
}

}  // namespace
}  // namespace lineward
