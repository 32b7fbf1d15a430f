// The real executable on a real pseudo-terminal: the bundled example's
// database, made long enough that the statistics are redrawn many times, is
// checked with standard output on a terminal, and what the terminal received
// is replayed on a small terminal model. After the run each label must show
// its final number right after it, the numbers that a run into a pipe
// prints.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/statistics_labels.h"
#include "support/test_support.h"
#include "support/vt_screen.h"

namespace fs = std::filesystem;

namespace lineward::testing {
namespace {

constexpr const auto& kLabels = kStatisticsLabels;

// Runs lineward on `cheat_file` in `work` with standard output on `out_fd`.
pid_t StartLineward(const std::string& work, const std::string& ini, int out_fd, const char* term) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(work.c_str()) != 0) _exit(125);
  dup2(out_fd, 1);
  dup2(out_fd, 2);
  const std::string ini_env = "LINEWARD_INI=" + ini, term_env = std::string("TERM=") + term;
  char* const envp[] = {const_cast<char*>(ini_env.c_str()), const_cast<char*>(term_env.c_str()),
                        const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
  char* const argv[] = {const_cast<char*>("lineward"), const_cast<char*>("cheat.dat"), nullptr};
  execve(LINEWARD_EXE, argv, envp);
  _exit(126);
}

// Everything the child writes to the terminal, until it closes it.
std::string ReadTerminal(int master) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return bytes;  // EIO once the slave side is closed
    }
  }
}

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

  // The eight final values of a run into a pipe.
  std::vector<std::string> PlainFinalValues() {
    const std::string out_file = dir_.File("plain.txt");
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = StartLineward(work_, ini_, out, "xterm");
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
    const std::string screen = ReadFile(out_file);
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

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const pid_t pid = StartLineward(work_, ini_, slave, "xterm");
  close(slave);
  const std::string bytes = ReadTerminal(master);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);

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
