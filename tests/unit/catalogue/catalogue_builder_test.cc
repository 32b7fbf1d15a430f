/*
 * Runs BuildCatalogue against small shell scripts that play MAME and checks what a caller gets:
 * the games held, the exact text on the screen and the error thrown. A test puts scripts or game
 * list files into a temporary directory, names them in the executable list in the order they
 * should count, adjusts settings or environment, and builds. The outcome comes back as a string,
 * and the catalogue is rendered as strings for comparison. The scripts run as real processes, so
 * some tests also check elapsed time and processes left behind. The executable list and the screen
 * text accumulate within a test, so one that needs a fresh start between builds must clear them
 * itself.
 */
#include "catalogue/catalogue_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "unit/catalogue/screen_progress.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

// `text` as one single-quoted shell word.
std::string ShellQuoted(const std::string& text) {
  // Inside single quotes the shell takes each character literally except the quote itself, so a
  // quote closes the word, adds an escaped quote and opens the word again: MAME's becomes
  // 'MAME'\''s'.
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A stand-in MAME: prints `listfull` or `listclones` exactly, by its option.
std::string StandInMame(const std::string& listfull, const std::string& listclones) {
  // The listing is passed as an argument to printf '%s', so percent signs and backslashes in it
  // are not interpreted and no newline is added. Another option, such as -listbrothers, matches no
  // branch: the script prints nothing and exits with 0. The text ends in a newline so that a
  // caller can append further shell lines.
  std::string script = "#!/bin/sh\ncase \"$1\" in\n";
  script += "  -listfull) printf '%s' " + ShellQuoted(listfull) + " ;;\n";
  script += "  -listclones) printf '%s' " + ShellQuoted(listclones) + " ;;\n";
  return script + "esac\n";
}

// A "-listfull" listing of `count` games named g0, g1, ...
std::string GeneratedListFull(int count) {
  // The heading comes first and is not counted as a game. The names are all different, so the
  // catalogue should hold exactly `count` games.
  std::string listing = "Name:             Description:\n";
  for (int i = 0; i < count; ++i)
    listing += "g" + std::to_string(i) + "  \"Game " + std::to_string(i) + "\"\n";
  return listing;
}

// The first line of a listing holds no game whatever its text: other tests write just "h" in its
// place.
constexpr const char* kListFullHeading = "Name:             Description:\n";
constexpr const char* kListClonesHeading = "Name:            Clone of:\n";

// Holds what one build needs and what it leaves behind. Each test gets its own instance, so
// scripts, settings and catalogue do not carry over from one test to the next, only from one build
// to the next within a test.
class BuildCatalogueTest : public ::testing::Test {
 protected:
  // The path ends in a slash, and the executable list then holds bare file names that are looked
  // up below it.
  BuildCatalogueTest() { settings_.mamePath = mame_dir_.path() + "/"; }

  // Writes the script and appends it to the list, so the order of the calls is the order in which
  // the executables take their turns.
  void AddMame(const std::string& exe, const std::string& listfull, const std::string& listclones) {
    testing::WriteScript(mame_dir_.File(exe), StandInMame(listfull, listclones));
    exe_list_.push_back({exe});
  }

  // Builds the catalogue; the FatalError message, the numbers of
  // TooManyGames, or "" when neither is thrown.
  std::string Build() {
    // Only these two exception types become text; another one would leave this method and fail the
    // test. The hints of a FatalError are dropped here, so a test that checks them has to call
    // BuildCatalogue itself.
    try {
      BuildCatalogue(catalogue_, exe_list_, settings_, progress_, environment_);
    } catch (const FatalError& error) {
      return error.message();
    } catch (const TooManyGames& error) {
      // A capacity that is absent is shown as 0.
      return "too many games: " + std::to_string(error.games_found()) + " found, room for " +
             std::to_string(error.capacity().value_or(0));
    }
    return "";
  }

  // Gives the entries in catalogue order, so a comparison checks the order of the games too. The
  // flag shows only when set: "mslug|METAL SLUG|neogeo" against "pacman|PAC-MAN (MIDWAY)".
  std::vector<std::string> Games() const {
    std::vector<std::string> games;
    catalogue_.ForEach([&](const GameEntry& entry) {
      games.push_back(std::string(entry.name) + "|" + std::string(entry.description) +
                      (entry.isNeoGeo ? "|neogeo" : ""));
    });
    return games;
  }

  testing::ScopedTempDir mame_dir_;
  std::vector<ExeEntry> exe_list_;
  Settings settings_;
  CatalogueEnvironment environment_;
  Catalogue catalogue_;
  // The console writes into this string and progress_ refers to the console. Members are
  // constructed from top to bottom, so these three must stay in this order.
  std::string screen_text_;
  Console screen_{&screen_text_, false};
  testing::ScreenProgress progress_{screen_};
};

// Two games from mame and two new ones from mame2 make 4, as the second pacman is dropped along
// with its description. mslug is flagged because its parent is neogeo, while galaga, whose parent
// is pacman, and neogeo itself are not.
TEST_F(BuildCatalogueTest, FirstExecutableToListANameWins) {
  AddMame("mame",
          std::string(kListFullHeading) +
              "pacman            \"Pac-Man (Midway)\"\n"
              "galaga            \"Galaga (Namco rev. B)\"\n",
          std::string(kListClonesHeading) + "galaga           pacman\n");
  AddMame("mame2",
          std::string(kListFullHeading) +
              "pacman            \"Other Pac-Man\"\n"
              "mslug             \"Metal Slug\"\n"
              "neogeo            \"Neo-Geo\"\n",
          std::string(kListClonesHeading) + "mslug            neogeo\n");
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(screen_text_,
            "Retrieving MAME's informations : Found 4 games.\n"
            "Retrieving clones informations : Done.\n"
            "\n");
  EXPECT_EQ(Games(),
            (std::vector<std::string>{"pacman|PAC-MAN (MIDWAY)", "galaga|GALAGA (NAMCO REV. B)",
                                      "mslug|METAL SLUG|neogeo", "neogeo|NEO-GEO"}));
}

// A game list file among the executables is read at its place: the first
// entry to name a game wins, and the file's parents come in its turn of the
// clones pass.
// -listbrothers neogeo is asked only where the Neo Geo flag matters (the
// two options differ) and -listclones named no clone of "neogeo".
TEST_F(BuildCatalogueTest, NeoGeoBrothersAskedOnlyWhenNeeded) {
  // Each -listbrothers call appends its argument here, so the file tells whether the query ran,
  // how often and for which name.
  const std::string asked = mame_dir_.File("asked");
  const auto mame = [&](const std::string& clones) {
    // The doubled backslashes reach the script as \n, which the shell's printf turns into line
    // ends. The `clones` text becomes part of that printf format, so it must be written the same
    // way and hold no percent sign or single quote.
    return "#!/bin/sh\ncase \"$1\" in\n"
           "  -listfull) printf 'h\\nkof97 \"KOF 97\"\\nkof97h \"KOF 97 (NGH)\"\\nneogeo "
           "\"Neo\"\\n' ;;\n"
           "  -listclones) printf 'h\\n" +
           clones +
           "' ;;\n"
           "  -listbrothers) echo \"$2\" >> '" +
           asked +
           "'\n"
           "    printf 'h\\nneogeo/neogeo.cpp kof97h kof97\\nneogeo/neogeo.cpp kof97 neogeo\\n' "
           ";;\n"
           "esac\n";
  };
  // In the first two cases kof97h is flagged although the listing names kof97, not neogeo, as its
  // parent. In the last case kof97 gets its flag from -listclones alone, and kof97h, which has no
  // line there, stays without one because the brothers are not asked.
  const struct {
    const char* what;
    bool noNeoGeo, neoGeo;
    std::string clones;
    bool asked;
    std::vector<std::string> games;
  } cases[] = {
      {"the options differ, no clone of neogeo",
       true,
       false,
       "kof97h kof97\\n",
       true,
       {"kof97|KOF 97|neogeo", "kof97h|KOF 97 (NGH)|neogeo", "neogeo|NEO"}},
      {"the other way round",
       false,
       true,
       "",
       true,
       {"kof97|KOF 97|neogeo", "kof97h|KOF 97 (NGH)|neogeo", "neogeo|NEO"}},
      {"both wanted", true, true, "", false, {"kof97|KOF 97", "kof97h|KOF 97 (NGH)", "neogeo|NEO"}},
      {"none wanted",
       false,
       false,
       "",
       false,
       {"kof97|KOF 97", "kof97h|KOF 97 (NGH)", "neogeo|NEO"}},
      {"-listclones names neogeo",
       true,
       false,
       "kof97 neogeo\\n",
       false,
       {"kof97|KOF 97|neogeo", "kof97h|KOF 97 (NGH)", "neogeo|NEO"}},
  };
  // The catalogue is not cleared between the cases, so the expected games also require each build
  // to start without the games and flags of the build before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The script only appends, so a record left from the case before would look like a query of
    // this one.
    std::filesystem::remove(asked);
    exe_list_.clear();
    screen_text_.clear();
    settings_.noNeoGeo = c.noNeoGeo;
    settings_.neoGeo = c.neoGeo;
    testing::WriteScript(mame_dir_.File("mame"), mame(c.clones));
    exe_list_.push_back({"mame"});
    EXPECT_EQ(Build(), "");
    // A single line is expected: a second query would append a second "neogeo".
    EXPECT_EQ(testing::ReadFile(asked), c.asked ? "neogeo\n" : "");
    EXPECT_EQ(Games(), c.games);
  }
}

// A failing -listbrothers adds nothing and ends nothing.
TEST_F(BuildCatalogueTest, FailingNeoGeoBrothersAddNothing) {
  // The two options must differ, and no clone of neogeo may be listed, or the failing query would
  // not be asked at all.
  settings_.noNeoGeo = true;
  settings_.neoGeo = false;
  // The -listbrothers branch prints a line that would flag mslug and only then exits with 2. The
  // missing flag below shows that the output of a failed query is not used.
  testing::WriteScript(
      mame_dir_.File("mame"),
      "#!/bin/sh\ncase \"$1\" in\n"
      "  -listfull) printf 'h\\nmslug \"Metal Slug\"\\n' ;;\n"
      "  -listclones) printf 'h\\n' ;;\n"
      "  -listbrothers) printf 'h\\nneogeo/neogeo.cpp mslug neogeo\\n'; exit 2 ;;\n"
      "esac\n");
  exe_list_.push_back({"mame"});
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(Games(), (std::vector<std::string>{"mslug|METAL SLUG"}));
  EXPECT_EQ(screen_text_,
            "Retrieving MAME's informations : Found 1 games.\n"
            "Retrieving clones informations : Done.\n"
            "\n");
}

TEST_F(BuildCatalogueTest, AnExecutableAndAGameListFile) {
  // This gives pacman the flag first, so that the game list file, whose turn comes later, has
  // something to change.
  AddMame("mame", std::string(kListFullHeading) + "pacman \"Pac-Man (Midway)\"\n",
          std::string(kListClonesHeading) + "pacman neogeo\n");
  // mslug has a romof but no cloneof, and that is enough for the flag, although neither source
  // lists a game called neogeo. The second pacman adds nothing to the count: pacman, puckman and
  // mslug make 3.
  testing::WriteFile(mame_dir_.File("mame2003.xml"),
                     "<?xml version=\"1.0\"?>\n<mame build=\"0.78\">\n"
                     "<game name=\"pacman\" cloneof=\"puckman\"><description>Other</description>"
                     "</game>\n<game name=\"puckman\"><description>PuckMan</description></game>\n"
                     "<game name=\"mslug\" romof=\"neogeo\"><description>Metal Slug</description>"
                     "</game>\n</mame>\n");
  exe_list_.push_back({"mame2003.xml"});
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(screen_text_,
            "Retrieving MAME's informations : Found 3 games.\n"
            "Retrieving clones informations : Done.\n"
            "\n");
  // pacman's flag from the executable is set back by the file's parent.
  EXPECT_EQ(Games(), (std::vector<std::string>{"pacman|PAC-MAN (MIDWAY)", "puckman|PUCKMAN",
                                               "mslug|METAL SLUG|neogeo"}));
}

TEST_F(BuildCatalogueTest, ABrokenGameListFileIsFatalInItsTurn) {
  AddMame("mame", std::string(kListFullHeading) + "pacman \"Pac-Man\"\n", kListClonesHeading);
  testing::WriteFile(mame_dir_.File("cut.dat"), "game (\n name a\n");
  exe_list_.push_back({"cut.dat"});
  try {
    // Called directly because Build() would keep only the message, and the hints are what tells
    // the user which file is broken and where.
    BuildCatalogue(catalogue_, exe_list_, settings_, progress_, environment_);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message(), "Could not execute MAME.");
    EXPECT_EQ(error.hints(),
              (std::vector<std::string>{"the game list " + mame_dir_.File("cut.dat") +
                                        ", line 3: the file ends inside the block \"game\" that "
                                        "begins on line 1"}));
  }
  // The listing of mame was good, but the count is written only once all the lists have been read,
  // so the line stays unfinished.
  EXPECT_EQ(screen_text_, "Retrieving MAME's informations : ");
}

// After mame both games carry the flag. mame2 then gives mslug a parent that is held but not
// flagged, so the flag has to be cleared and not merely left alone.
TEST_F(BuildCatalogueTest, LaterExecutableSetsTheFlagAgain) {
  const std::string listfull = std::string(kListFullHeading) +
                               "mslug \"Metal Slug\"\nmslugx \"Metal Slug X\"\nparent \"P\"\n";
  AddMame("mame", listfull, "h\nmslug neogeo\nmslugx neogeo\n");
  AddMame("mame2", listfull, "h\nmslug parent\nmslugx mslug\n");
  EXPECT_EQ(Build(), "");
  // mslugx copies mslug's flag after mame2 set it back.
  EXPECT_EQ(Games(),
            (std::vector<std::string>{"mslug|METAL SLUG", "mslugx|METAL SLUG X", "parent|P"}));
}

// The name is put in lower case and the description stays as listed. With the settings left as
// they are, as in other tests, the description comes out in upper case.
TEST_F(BuildCatalogueTest, CaseMethodFollowsTheSettings) {
  settings_.sectionCase = true;
  settings_.fixCase = 'M';
  AddMame("mame", "h\nPacMan \"Pac-Man (Midway)\"\n", "h\n");
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(Games(), (std::vector<std::string>{"pacman|Pac-Man (Midway)"}));
}

// The method is found to be unknown only after the first screen line has begun, unlike a bad
// maxGames, which is reported before anything is written.
TEST_F(BuildCatalogueTest, UnhandledCaseMethodIsFatal) {
  settings_.sectionCase = true;
  settings_.fixCase = 'X';
  AddMame("mame", "h\npacman \"Pac-Man\"\n", "h\n");
  EXPECT_EQ(Build(), "Unhandled case method.");
  EXPECT_EQ(screen_text_, "Retrieving MAME's informations : ");
}

// The scripts exit with 0, so it is the lack of games and not a failed query that ends the build.
// The count of 0 is still written, but the clones line is not begun.
TEST_F(BuildCatalogueTest, NoGameIsFatal) {
  const struct {
    const char* what;
    std::vector<std::string> listings;
  } cases[] = {
      {"no executable", {}},
      {"empty output", {""}},
      {"heading only", {kListFullHeading}},
      {"two executables, headings only", {kListFullHeading, kListFullHeading}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exe_list_.clear();
    screen_text_.clear();
    // Numbered names keep the scripts apart; with a shared name the second would overwrite the
    // first.
    for (std::size_t i = 0; i < c.listings.size(); ++i)
      AddMame("mame" + std::to_string(i), c.listings[i], kListClonesHeading);
    EXPECT_EQ(Build(), "MAME did not gave any informations.");
    EXPECT_EQ(screen_text_, "Retrieving MAME's informations : Found 0 games.\n");
  }
}

// Each failing query is reported where its listing's turn comes, whatever
// the queries read before it did.
TEST_F(BuildCatalogueTest, FailingQueryIsFatalInItsTurn) {
  testing::WriteFile(mame_dir_.File("plain"), StandInMame("h\na \"b\"\n", "h\n"));
  const std::string listing = "h\na \"b\"\n";
  // The exit follows the whole case block, so the script prints a complete listing and fails all
  // the same. A full listing does not make up for a bad exit status.
  const std::string fails = StandInMame(listing, "h\n") + "exit 3\n";
  // Fails only for -listclones, so the count of games is written before the failure comes up.
  const std::string clones_fail =
      "#!/bin/sh\n[ \"$1\" = -listclones ] && exit 3\nprintf 'h\\na \"b\"\\n'\n";
  // In the last case the clones query fails too, but the empty listing has its turn first, so the
  // lack of games is what gets reported.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> exes;  // name, script ("" for none)
    std::string message;
    std::string screen;
  } cases[] = {
      {"no such file",
       {{"missing", ""}},
       "Could not execute MAME.",
       "Retrieving MAME's informations : "},
      {"no execute permission",
       {{"plain", ""}},
       "Could not execute MAME.",
       "Retrieving MAME's informations : "},
      {"non-zero exit",
       {{"fails", fails}},
       "Could not execute MAME.",
       "Retrieving MAME's informations : "},
      {"the second executable's listing",
       {{"mame", StandInMame(listing, "h\n")}, {"fails", fails}},
       "Could not execute MAME.",
       "Retrieving MAME's informations : "},
      {"the clones query",
       {{"clones", clones_fail}},
       "Could not execute MAME.",
       "Retrieving MAME's informations : Found 1 games.\nRetrieving clones informations : "},
      {"no game comes before the failed clones query",
       {{"empty", "#!/bin/sh\n[ \"$1\" = -listclones ] && exit 3\nexit 0\n"}},
       "MAME did not gave any informations.",
       "Retrieving MAME's informations : Found 0 games.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exe_list_.clear();
    screen_text_.clear();
    for (const auto& [name, script] : c.exes) {
      // Without a script nothing is written: "missing" stays absent and "plain" keeps the file
      // made above.
      if (!script.empty()) testing::WriteScript(mame_dir_.File(name), script);
      exe_list_.push_back({name});
    }
    EXPECT_EQ(Build(), c.message);
    EXPECT_EQ(screen_text_, c.screen);
  }
}

// A fatal error ends the phase at once: the query still at work is stopped
// (with what it started), not waited for.
TEST_F(BuildCatalogueTest, FatalErrorStopsTheQueriesStillRunning) {
  const std::string pid_file = mame_dir_.File("sleeper");
  // The -listfull query fails at once while the other one starts a sleeper in the background,
  // records its process id and waits for it. Stopping only the shell would leave the sleeper
  // running.
  testing::WriteScript(mame_dir_.File("mame"),
                       "#!/bin/sh\n[ \"$1\" = -listfull ] && exit 3\n"
                       "sleep 60 &\necho $! > '" +
                           pid_file + "'\nwait\n");
  exe_list_ = {{"mame"}};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Build(), "Could not execute MAME.");
  // Waiting for the sleeper would take 60 seconds, so a bound of 30 tells the two apart and leaves
  // room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  const std::string sleeper = testing::ReadFile(pid_file);
  // The query may be stopped before it has written the process id; then there is no sleeper to
  // check.
  if (!sleeper.empty()) {
    EXPECT_TRUE(testing::ProcessEnds(static_cast<pid_t>(std::stol(sleeper))));
  }
}

// A query that exits leaving a process behind with the pipe still open:
// its listing ends with the query, and the process is ended with the
// phase, whichever way the phase ends.
TEST_F(BuildCatalogueTest, WhatAQueryLeftRunningEndsWithThePhase) {
  const std::string pid_file = mame_dir_.File("sleeper");
  // Appends, since both queries run this script and each leaves a sleeper of its own.
  const std::string leave_sleeper = "sleep 60 &\necho $! >> '" + pid_file + "'\n";
  const struct {
    const char* what;
    std::string clones_end;  // how the "-listclones" query ends
    std::string message;
  } cases[] = {
      {"a normal end", "exit 0", ""},
      {"a failed clones query", "exit 3", "Could not execute MAME."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, or the ids of the case before would be counted again.
    testing::WriteFile(pid_file, "");
    testing::WriteScript(mame_dir_.File("mame"),
                         "#!/bin/sh\n" + leave_sleeper +
                             "if [ \"$1\" = -listfull ]; then printf 'h\\na \"b\"\\n'; exit 0; fi\n"
                             "echo h\n" +
                             c.clones_end + "\n");
    exe_list_ = {{"mame"}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Build(), c.message);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    std::istringstream sleepers(testing::ReadFile(pid_file));
    int ended = 0;
    for (long pid = 0; sleepers >> pid; ++ended)
      EXPECT_TRUE(testing::ProcessEnds(static_cast<pid_t>(pid)));
    // One sleeper from -listfull and one from -listclones. Without this count the loop above would
    // pass on an empty file.
    EXPECT_EQ(ended, 2);
  }
}

// What part of a listing led to means nothing when its query failed: the
// failure is what is reported, once the query has ended.
TEST_F(BuildCatalogueTest, FailedQueryWinsOverWhatItsListingLedTo) {
  // The pause between the two games and the failing exit gives the build time to read the listing
  // first, so it meets the bad case method or the full catalogue before it can know that the query
  // failed.
  testing::WriteScript(mame_dir_.File("mame"),
                       "#!/bin/sh\n[ \"$1\" = -listclones ] && exit 0\n"
                       "printf 'h\\na \"1\"\\nb \"2\"\\n'\nsleep 0.2\nexit 3\n");
  exe_list_ = {{"mame"}};
  settings_.sectionCase = true;
  settings_.fixCase = 'X';
  EXPECT_EQ(Build(), "Could not execute MAME.");
  // Now the case method is a valid one and the bound is what the listing breaks: with room for 1,
  // game b is already too many.
  settings_.fixCase = 'U';
  environment_.maxGames = "1";
  EXPECT_EQ(Build(), "Could not execute MAME.");
}

// The "-listfull" query waits for the "-listclones" query's mark: the build
// ends only when both run at the same time.
TEST_F(BuildCatalogueTest, QueriesRunAtTheSameTime) {
  const std::string mark = mame_dir_.File("clones-started");
  // The -listfull branch looks for the mark up to 500 times, 0.01 seconds apart, and exits with 1
  // if it does not appear. Queries run one after the other would thus fail the build after about
  // five seconds instead of hanging it.
  testing::WriteScript(mame_dir_.File("mame"),
                       "#!/bin/sh\ncase \"$1\" in\n"
                       "-listfull) for i in $(seq 500); do [ -e '" +
                           mark +
                           "' ] && break; "
                           "sleep 0.01; done; [ -e '" +
                           mark +
                           "' ] || exit 1\n"
                           "  printf 'h\\na \"b\"\\n' ;;\n"
                           "-listclones) touch '" +
                           mark + "'; echo h ;;\nesac\n");
  exe_list_ = {{"mame"}};
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(Games(), (std::vector<std::string>{"a|B"}));
}

// The screen is written out before MAME starts, so what MAME writes on
// standard error comes after its first line.
TEST_F(BuildCatalogueTest, MameErrorOutputReachesOurStandardError) {
  // Puts mame on the executable list; the script it writes is replaced by the next statement.
  AddMame("mame", "h\na \"b\"\n", "h\n");
  testing::WriteScript(mame_dir_.File("mame"),
                       "#!/bin/sh\necho \"stand-in MAME complains about $1\" >&2\n"
                       "printf 'h\\na \"b\"\\n'\n");
  // The statement runs in a child process whose standard error is matched against the pattern. It
  // needs a console on the real descriptor, as the fixture's console only fills a string. The
  // catalogue filled there is lost with the child, so the child checks it and reports through its
  // exit status.
  EXPECT_EXIT(
      {
        Console screen(STDERR_FILENO, "standard error", false);
        testing::ScreenProgress progress(screen);
        BuildCatalogue(catalogue_, exe_list_, settings_, progress, environment_);
        std::exit(catalogue_.GameDescription("a") == "B" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      // The queries run at once, so their complaints come in either order.
      "^Retrieving MAME's informations : .*complains about "
      "-list(full.*complains about -listclones|clones.*complains about -listfull)");
}

TEST_F(BuildCatalogueTest, MaxGamesBoundsTheCatalogue) {
  // The repeated a takes no room, so c is the third game and the one that does not fit in 2.
  AddMame("mame", "h\na \"1\"\nb \"2\"\na \"again\"\nc \"3\"\n", "h\n");
  environment_.maxGames = "2";
  EXPECT_EQ(Build(), "too many games: 3 found, room for 2");
  // The caller writes what that means, where the build stopped.
  EXPECT_EQ(screen_text_, "Retrieving MAME's informations : ");
}

// maxGames is left unset here, and the build must not stop at some limit of its own.
TEST_F(BuildCatalogueTest, NoBoundOfItsOwn) {
  AddMame("mame", GeneratedListFull(45000), kListClonesHeading);
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(screen_text_,
            "Retrieving MAME's informations : Found 45000 games.\n"
            "Retrieving clones informations : Done.\n\n");
}

TEST_F(BuildCatalogueTest, BadMaxGamesIsFatalBeforeAnythingIsWritten) {
  AddMame("mame", "h\na \"b\"\n", "h\n");
  // 2147483648 is one more than the largest value accepted, the twenty nines do not fit in 64 bits
  // either, and "000" is zero in spite of its length. Signs, blanks and exponents are refused, not
  // skipped.
  for (const char* value :
       {"0", "-1", "abc", "2147483648", "99999999999999999999", "+5", " 5", "5 ", "1e3", "000"}) {
    SCOPED_TRACE(value);
    environment_.maxGames = value;
    EXPECT_EQ(Build(), "LINEWARD_MAXGAMES must be a positive integer.");
    EXPECT_EQ(screen_text_, "");
  }
}

// The accepted counterpart of the bad values above, tested on the function alone. An absent
// capacity means no bound and differs from any number, so comparing the optionals keeps the two
// apart.
TEST(GameCapacityTest, ValuesOfMaxGames) {
  const struct {
    const char* what;
    std::optional<std::string> value;
    std::optional<std::size_t> capacity;
  } cases[] = {
      {"unset: no bound", std::nullopt, std::nullopt},
      {"empty: no bound", "", std::nullopt},
      {"smallest", "1", 1},
      {"leading zeros", "007", 7},
      {"a current MAME's size", "50000", 50000},
      {"largest", "2147483647", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GameCapacity(c.value), c.capacity);
  }
}

}  // namespace
}  // namespace lineward
