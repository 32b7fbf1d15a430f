// The statistics display on a real pseudo-terminal: a child process writes
// to the terminal's slave side as the program would, the test reads what the
// terminal received from the master side and replays it on a small terminal
// model, then looks at the screen a person would see.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/output_stream.h"
#include "run/statistics_display.h"
#include "support/pseudo_terminal.h"
#include "support/statistics_labels.h"
#include "support/vt_screen.h"
#include "util/run_counters.h"

namespace lineward {
namespace {

constexpr const auto& kLabels = testing::kStatisticsLabels;
constexpr int kSteps = 2000;

RunCounters CountersAt(int step) {
  return {step, 3 * step, step / 2, 4 * step, step / 3, step / 100, step / 7, 0};
}

RunCounters FinalCounters() {
  RunCounters counters = CountersAt(kSteps);
  counters.missingGames = 51;
  return counters;
}

// What the child writes: some lines ahead of the statistics (the catalogue
// phase's messages), then the header, a scan's refreshes and the final one.
int DriveDisplay(int fd, const std::string& cheat_file_name, int lines_before) {
  try {
    Console screen(fd, "terminal", true);
    for (int i = 1; i <= lines_before; ++i) {
      screen.Write("catalogue message " + std::to_string(i));
      screen.WriteLineEnd();
    }
    RunCounters counters;
    int64_t now = 0;
    StatisticsDisplay display(screen, counters, cheat_file_name, [&now] { return now; });
    display.ShowStatistics();
    for (int step = 1; step <= kSteps; ++step) {
      now += 1;
      counters = CountersAt(step);
      display.ShowStatistics();
    }
    counters = FinalCounters();
    display.ShowFinalStatistics();
    screen.Close();
    return 0;
  } catch (...) {
    return 1;
  }
}

// Runs DriveDisplay in a child on a fresh pseudo-terminal and returns all
// the bytes the terminal received.
std::string RunOnTerminal(const std::string& cheat_file_name, int lines_before) {
  testing::PseudoTerminal terminal;
  if (terminal.master() < 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(terminal.master());
    _exit(DriveDisplay(terminal.slave(), cheat_file_name, lines_before));
  }
  terminal.CloseSlave();
  const std::string received = terminal.ReadUntilClosed();
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
  return received;
}

TEST(TerminalScreenTest, NumbersStandBesideTheirLabels) {
  const std::string long_name = "C:\\" + std::string(100, 'D') + "\\CHEAT.DAT";
  struct Case {
    const char* what;
    std::string cheat_file_name;
    int lines_before;
    bool scrolls;
  } cases[] = {
      {"short header, room below", "CHEAT.DAT", 2, false},
      {"short header, the screen scrolls", "CHEAT.DAT", 40, true},
      {"wrapped header, room below", long_name, 2, false},
      {"wrapped header, the screen scrolls", long_name, 40, true},
      {"header wrapping on the bottom row", long_name, 23, true},
  };
  const RunCounters final_counters = FinalCounters();
  const int64_t RunCounters::*fields[8] = {
      &RunCounters::gamesFound,   &RunCounters::correctCheats, &RunCounters::ignoredCheats,
      &RunCounters::totalCheats,  &RunCounters::errorsFound,   &RunCounters::unwantedGames,
      &RunCounters::badGameNames, &RunCounters::missingGames,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::VtScreen vt(80, 24);
    vt.Feed(RunOnTerminal(c.cheat_file_name, c.lines_before));
    EXPECT_EQ(vt.unsupported(), "");
    EXPECT_EQ(vt.scrolled_lines() > 0, c.scrolls);

    const int bottom = vt.cursor_row();
    const std::string last_number = std::to_string(final_counters.missingGames);
    EXPECT_EQ(vt.cursor_column(), 27 + static_cast<int>(last_number.size()))
        << "the cursor stands after the Missing games number";
    for (int offset = 0; offset < 8; ++offset) {
      SCOPED_TRACE(kLabels[offset]);
      EXPECT_EQ(vt.Row(bottom - 7 + offset),
                kLabels[offset] + std::to_string(final_counters.*fields[offset]));
    }
    EXPECT_EQ(vt.Row(bottom - 8), "Number of :");
    const std::string header = "Statistics for " + c.cheat_file_name + " :";
    if (header.size() <= 80) {
      EXPECT_EQ(vt.Row(bottom - 9), header);
    } else {
      EXPECT_EQ(vt.Row(bottom - 10) + vt.Row(bottom - 9), header);
    }
  }
}

}  // namespace
}  // namespace lineward
