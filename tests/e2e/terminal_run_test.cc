// The real executable on a real pseudo-terminal: the bundled example's
// database, made long enough that the statistics are redrawn many times, is
// checked with standard output on a terminal, and what the terminal received
// is replayed on a small terminal model. After the run each label must show
// its final number right after it, the numbers that a run into a pipe
// prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/statistics_labels.h"
#include "support/test_support.h"
#include "support/vt_screen.h"

namespace fs = std::filesystem;

namespace lineward::testing {
namespace {

constexpr const auto& kLabels = kStatisticsLabels;

class TerminalRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The example's configuration finds its MAME at ../mame.
    fs::copy(fs::path(E2E_DIR) / "../../examples/mame", fs::path(dir_.path()) / "mame");
    fs::create_directories(work_);
    const std::string example = ReadFile(fs::path(E2E_DIR) / "../../examples/cheat.dat");
    std::string database;
    for (int i = 0; i < 3000; ++i) database += example;
    WriteFile(work_ + "/cheat.dat", database);
  }

  // lineward on the database, its screen `screen`.
  ProgramOptions Lineward(Stream screen) const {
    ProgramOptions options;
    options.program = LINEWARD_EXE;
    options.args = {"lineward", "cheat.dat"};
    options.env = {"LINEWARD_INI=" + ini_, "TERM=xterm", "PATH=/usr/bin:/bin"};
    options.directory = work_;
    options.stdout_to = screen;
    options.stderr_to = screen;
    return options;
  }

  // The eight final values of a run into a pipe.
  std::vector<std::string> PlainFinalValues() const {
    const ProgramResult result = RunToEnd(Lineward(Stream::Capture()));
    EXPECT_EQ(result.exit_code(), 0);
    EXPECT_EQ(result.stderr_text, "");
    const std::string& screen = result.stdout_text;
    std::vector<std::string> values;
    for (const char* label : kLabels) {
      const std::size_t at = screen.find(label);
      EXPECT_NE(at, std::string::npos) << label;
      const std::size_t start = at + std::string(label).size();
      values.push_back(screen.substr(start, screen.find('\n', start) - start));
    }
    return values;
  }

  ScopedTempDir dir_;
  std::string work_ = dir_.File("work");
  std::string ini_ = fs::canonical(fs::path(E2E_DIR) / "../../examples/lineward.ini").string();
};

TEST_F(TerminalRunTest, FinalNumbersStandBesideTheirLabels) {
  const std::vector<std::string> expected = PlainFinalValues();

  const ProgramResult result = RunToEnd(Lineward(Stream::Terminal()));
  EXPECT_EQ(result.exit_code(), 0);
  const std::string& bytes = result.terminal_text;

  VtScreen screen;
  screen.Feed(bytes);
  EXPECT_EQ(screen.unsupported(), "");
  // The statistics block ends two rows above the "Job done" line and the
  // empty row after it.
  int job_done_row = 0;
  for (int row = 1; row <= 24; ++row)
    if (screen.Row(row).rfind("Job done, in ", 0) == 0) job_done_row = row;
  ASSERT_GT(job_done_row, 8) << bytes;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(kLabels[k]);
    EXPECT_EQ(screen.Row(job_done_row - 9 + k), kLabels[k] + expected[static_cast<std::size_t>(k)]);
  }
  // Redrawn in place: the terminal got more than one frame of eight numbers.
  std::size_t moves = 0;
  for (std::size_t at = bytes.find("\x1b[26C"); at != std::string::npos;
       at = bytes.find("\x1b[26C", at + 1))
    ++moves;
  EXPECT_GT(moves, 8u);
}

}  // namespace
}  // namespace lineward::testing
