// The real executable on a real pseudo-terminal: the bundled example's
// database, made long enough that the statistics are redrawn many times, is
// checked with standard output on a terminal, and what the terminal received
// is replayed on a small terminal model. After the run each label must show
// its final number right after it, the numbers that a run into a pipe
// prints.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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

// True when, at some moment while `bytes` were received, the screen showed
// `text` on one of its rows.
bool EverShown(const std::string& bytes, const std::string& text) {
  VtScreen screen;
  for (const char c : bytes) {
    screen.Feed(std::string_view(&c, 1));
    for (int row = 1; row <= 24; ++row)
      if (screen.Row(row) == text) return true;
  }
  return false;
}

// Lines that come slowly (a pipe, a network file system) must not leave
// the screen behind: while the program waits for more input, the numbers
// show every line it has read.
TEST_F(TerminalRunTest, SlowInputNeverLeavesTheScreenBehind) {
  const std::string fifo = work_ + "/cheat.dat";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&fifo] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const std::string head = "; [ Pac-Man (Midway) ]\r\n";
    std::string first = head;
    for (int i = 0; i < 5; ++i) first += "pacman:0:4E0E:03:000:Lives " + std::to_string(i) + "\r\n";
    (void)!::write(fd, first.data(), first.size());
    // Far longer than the tenth of a second the screen may lag.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string second = "pacman:0:4E0E:03:000:Lives 5\r\n";
    (void)!::write(fd, second.data(), second.size());
    ::close(fd);
  });
  const ProgramResult result = RunToEnd(Lineward(Stream::Terminal()));
  writer.join();
  EXPECT_EQ(result.exit_code(), 0);
  EXPECT_TRUE(EverShown(result.terminal_text, std::string(kLabels[3]) + "5"))
      << "the five lines before the pause were never shown";
  EXPECT_TRUE(EverShown(result.terminal_text, std::string(kLabels[3]) + "6"));
}

// On a terminal narrower than the statistics block the numbers would be
// drawn over the labels: such a terminal gets the output of a pipe.
TEST_F(TerminalRunTest, NarrowTerminalGetsPlainOutput) {
  const std::vector<std::string> expected = PlainFinalValues();
  ProgramOptions options = Lineward(Stream::Terminal());
  options.terminal_size = {39, 24};
  const ProgramResult result = RunToEnd(options);
  EXPECT_EQ(result.exit_code(), 0);
  EXPECT_EQ(result.terminal_text.find("\x1b["), std::string::npos) << "no cursor movement";
  for (int k = 0; k < 8; ++k) {
    const std::string line = kLabels[k] + expected[static_cast<std::size_t>(k)];
    EXPECT_NE(result.terminal_text.find(line + "\r\n"), std::string::npos) << line;
  }
}

// The window made narrow while the run goes on (80, then 12, then 30
// columns): a terminal that wraps lines anew would put the numbers on the
// wrong rows. The block ends where it stands and the run goes on as into a
// pipe: the header lines again, then each label with its final value.
TEST_F(TerminalRunTest, TerminalResizedTooNarrowGoesOnInThePlainForm) {
  const std::string head = "; [ Pac-Man (Midway) ]\r\n";
  std::vector<std::string> parts(3);
  for (int i = 0; i < 30; ++i)
    parts[static_cast<std::size_t>(i / 10)] +=
        "pacman:0:4E0E:03:000:Lives " + std::to_string(i) + "\r\n";
  parts[0] = head + parts[0];
  WriteFile(work_ + "/cheat.dat", parts[0] + parts[1] + parts[2]);
  const std::vector<std::string> expected = PlainFinalValues();

  const std::string fifo = work_ + "/cheat.dat";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ProgramRun run(Lineward(Stream::Terminal()));
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const TerminalSize sizes[] = {{12, 24}, {30, 24}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      (void)!::write(fd, parts[i].data(), parts[i].size());
      // Time for the lines to be drawn before the window changes.
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      if (i < 2) {
        EXPECT_TRUE(run.ResizeTerminal(sizes[i]));
      }
    }
    ::close(fd);
  });
  const ProgramResult result = run.Wait();
  writer.join();
  EXPECT_EQ(result.exit_code(), 0);
  const std::string& bytes = result.terminal_text;

  const std::string plain_header = "Statistics for CHEAT.DAT :\r\nNumber of : \r\n";
  const std::size_t plain = bytes.rfind(plain_header);
  ASSERT_NE(plain, std::string::npos) << bytes;
  EXPECT_GT(bytes.rfind("\x1b[", plain), bytes.find(plain_header)) << "drawn in place at first";
  std::string tail = bytes.substr(plain + plain_header.size());
  EXPECT_EQ(tail.find("\x1b["), std::string::npos) << "no cursor movement after the change";
  std::string lines;
  for (int k = 0; k < 8; ++k) lines += kLabels[k] + expected[static_cast<std::size_t>(k)] + "\r\n";
  EXPECT_EQ(tail.substr(0, lines.size()), lines) << tail;
}

}  // namespace
}  // namespace lineward::testing
