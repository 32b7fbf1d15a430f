// The scan with worker threads against the scan on one thread, over a
// generated database of a few hundred kilobytes: many sections, faults of
// every kind, long lines, misplaced and ignored cheats, unwanted games and
// wrong headers, read in blocks small enough that sections, lines and CR LF
// pairs span the seams between them, and most lines are longer than a
// block, so that they come in pieces. Whatever the threads and the blocks,
// the corrected file, the counters, every refresh and the catalogue left
// for the missing-games list are the same, and so is a fatal error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "check/cheat_file_scanner.h"
#include "report/fix_file_report.h"
#include "unit/check/recording_statistics.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

constexpr int kGames = 1000;

std::string GameName(int n) { return "game" + std::to_string(n); }
std::string Description(int n) { return "GAME NUMBER " + std::to_string(n); }

// A small fixed pseudo-random sequence.
class Sequence {
 public:
  uint32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }
  bool OneIn(uint32_t n) { return Next() % n == 0; }

 private:
  uint32_t state_ = 2024;
};

// What a generated database holds.
struct DatabaseShape {
  std::string line_end = "\r\n";
  int sections = 900;
  // A section of a game that MAME does not list, this far into the file
  // (0: none); fatal with SectionMatch off. The sections before it are then
  // of games of their own, for a second section of a game is fatal too.
  int unknown_game_at = 0;
  // The last section gets this many cheat lines (0: as the others).
  int last_section_cheats = 0;
  // This many one-character cheat lines at the end, each with a few field
  // messages: more lines, and more messages, than one analysis holds.
  int tiny_lines = 0;
};

std::string Database(const DatabaseShape& shape) {
  Sequence random;
  std::string text;
  const auto line = [&](const std::string& content) { text += content + shape.line_end; };
  line("; generated cheat database");
  line("pacman:0:Before the first header");
  for (int section = 0; section < shape.sections; ++section) {
    const bool unknown = shape.unknown_game_at != 0 && section == shape.unknown_game_at;
    const int game =
        shape.unknown_game_at != 0 ? section : static_cast<int>(random.Next() % kGames);
    const std::string name = unknown ? "nosuch" : GameName(game);
    const std::string blanks(random.Next() % 300, ' ');
    switch (random.Next() % 9) {
      case 0:
        line("; [ Not the right name ]");
        break;
      case 1:
        line("; [" + blanks + Description(game) + blanks + "] after [the] name");
        break;
      case 2:
        line("; [ " + Description(game) + " [BET] ]" + blanks);
        break;
      default:
        line("; [ " + Description(game) + " ]");
        break;
    }
    if (random.OneIn(5)) line("; a comment in the section");
    int cheats = 1 + static_cast<int>(random.Next() % 12);
    if (section == shape.sections - 1 && shape.last_section_cheats > 0)
      cheats = shape.last_section_cheats;
    for (int cheat = 0; cheat < cheats; ++cheat) {
      std::string cheat_line =
          name + ":" + std::to_string(random.Next() % 4) + ":Cheat " + std::to_string(cheat);
      switch (random.Next() % 14) {
        case 0:
          // The first cheat line names the section's game.
          if (cheat > 0) cheat_line = GameName((game + 1) % kGames) + ":0:Misplaced";
          break;
        case 1:
          cheat_line += ":\tbad";
          break;
        case 2:
          cheat_line += ":" + std::string(300, 'L');  // longer than the blocks
          break;
        case 3:
          cheat_line = name + ":x:Not an integer";
          break;
        case 4:
          cheat_line += ":Skip";  // ignored
          break;
        case 5:
          cheat_line = name;  // fields missing
          break;
        case 6:
          if (shape.line_end == "\r\n") cheat_line += "\nlone line feed";
          break;
        case 7:
          // A game name longer than any the catalogue holds (a fatal one
          // where a game that MAME does not list is).
          if (cheat > 0 || shape.unknown_game_at == 0)
            cheat_line = std::string(40 + random.Next() % 3, 'g') + ":0:" + std::string(90, 'N');
          break;
        case 8:
          cheat_line = name + ":" + std::string(200, ' ') + "3:Blanks before the number";
          break;
        default:
          break;
      }
      line(cheat_line);
    }
    if (random.OneIn(3)) line("");
  }
  if (shape.tiny_lines > 0) line("; [ " + Description(0) + " ]");
  for (int tiny = 0; tiny < shape.tiny_lines; ++tiny) line(tiny % 2 == 0 ? "x" : "");
  return text;
}

// One scan and what it left.
struct ScanResult {
  std::string output;
  std::string fatal;  // a FatalError's message
  RunCounters counters;
  std::vector<RunCounters> refreshes;
  std::size_t games_left = 0;
};

Configuration TestConfiguration(bool section_match, int32_t max_cheats) {
  Configuration config;
  Settings& s = config.settings;
  s.commentChar = ';';
  s.sectionOpen = '[';
  s.sectionClose = ']';
  s.separator = ':';
  s.maxCheatByGame = max_cheats;
  s.sectionMatch = section_match;
  s.fixCase = 'M';
  s.noNeoGeo = true;
  s.neoGeo = false;
  s.fixTag = "#FIX ";
  s.ignoreField = 4;
  s.ignoreValue = "Skip";
  config.fieldDefs[1] = FieldDef{"Game", kString, 8, true, false};
  config.fieldDefs[2] = FieldDef{"Cpu", kInt, 1, false, false};
  config.fieldDefs[3] = FieldDef{"Name", kString, 20, false, false};
  config.fieldDefs[4] = FieldDef{"Comment", kString, 10, false, true};
  config.fieldCount = 4;
  return config;
}

ScanResult ScanOnce(const std::string& database, const Configuration& config,
                    const ScanOptions& options, const std::string& line_end) {
  Catalogue catalogue;
  for (int n = 0; n < kGames; ++n)
    catalogue.Insert(GameEntry{GameName(n), Description(n), n % 7 == 3});
  ScanResult result;
  testing::RecordingStatistics statistics(result.counters);
  LineReader reader(database);
  TextWriter writer(&result.output);
  writer.SetLineEnd(line_end == "\n" ? OutputStream::LineEnd::kLf : OutputStream::LineEnd::kCrLf);
  try {
    FixFileReport report(writer, config);
    ScanCheatFile(reader, report, config, catalogue, result.counters, statistics, options);
  } catch (const FatalError& error) {
    result.fatal = error.message();
  }
  writer.Flush();
  result.refreshes = std::move(statistics.shown);
  result.games_left = catalogue.size();
  return result;
}

struct Case {
  const char* what;
  DatabaseShape shape;
  bool section_match = true;
  int32_t max_cheats = 10;
};

TEST(ParallelScanTest, WorkerThreadsGiveTheOneThreadResult) {
  std::vector<Case> cases = {
      {"sections and faults across the seams", {}},
      {"LF line ends", {.line_end = "\n"}},
      {"a fatal error in a late block", {.unknown_game_at = 850}, false},
      {"the last section's too-much line", {.last_section_cheats = 25}},
      // In blocks of 1 MB these lines exceed an analysis' 65,536 lines and
      // 1 MB of messages: the merger analyses the rest of the block itself.
      {"more lines and messages than one analysis holds",
       {.sections = 50, .tiny_lines = 300000},
       true,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string database = Database(c.shape);
    const Configuration config = TestConfiguration(c.section_match, c.max_cheats);
    const ScanResult one = ScanOnce(database, config, ScanOptions{1, 0}, c.shape.line_end);
    ASSERT_GT(database.size(), 100000u);

    for (const ScanOptions options :
         {ScanOptions{2, 4096}, ScanOptions{4, 1000}, ScanOptions{8, 37}, ScanOptions{16, 65536},
          ScanOptions{3, 5}, ScanOptions{1, 19}}) {
      SCOPED_TRACE(std::to_string(options.threads) + " threads, blocks of " +
                   std::to_string(options.block_size));
      const ScanResult many = ScanOnce(database, config, options, c.shape.line_end);
      EXPECT_TRUE(many.output == one.output) << "the corrected files differ";
      EXPECT_EQ(many.fatal, one.fatal);
      EXPECT_TRUE(many.counters == one.counters);
      EXPECT_TRUE(many.refreshes == one.refreshes) << "the refreshes differ";
      EXPECT_EQ(many.games_left, one.games_left);
    }

    // What each case is there to show happened.
    if (c.shape.unknown_game_at != 0) {
      EXPECT_EQ(one.fatal, "Unexpected game.");
      EXPECT_EQ(one.output.find("nosuch"), std::string::npos);
      EXPECT_GT(one.output.size(), database.size() / 2) << "the fatal error is in a late block";
    } else {
      EXPECT_EQ(one.fatal, "");
    }
    if (c.shape.last_section_cheats != 0) {
      const std::string too_much = "#FIX Too much cheats : remove 15 cheats." + c.shape.line_end;
      ASSERT_GE(one.output.size(), too_much.size());
      EXPECT_EQ(one.output.substr(one.output.size() - too_much.size()), too_much);
    }
  }
}

}  // namespace
}  // namespace lineward
