// Failures of the corrected file that a case folder cannot provoke: a close
// that fails after every write went through, and the file size limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

TEST(OutputFaultsTest, FailedCloseOfTheCorrectedFileIsAnInputOutputFailure) {
  RunTree tree;
  const std::string cheat = CheatFile(3);
  WriteFile(tree.work() + "/cheat.dat", cheat);
  RunOptions options;
  options.preload = FAULT_INJECTION;
  options.env = {"LINEWARD_FAIL_CLOSE=/CHEAT.FIX",
                 // a sanitizer runtime linked dynamically must not refuse the preload
                 "ASAN_OPTIONS=verify_asan_link_order=0"};
  const RunOutcome outcome = RunLineward(tree, options);
  EXPECT_EQ(ExitCode(outcome.status), 2);
  EXPECT_EQ(outcome.stderr_text, "lineward: CHEAT.FIX: Input/output error\n");
  // The run ends before the final statistics of a normal end.
  EXPECT_EQ(outcome.stdout_text.find("Job done"), std::string::npos) << outcome.stdout_text;
  EXPECT_EQ(ReadFile(tree.work() + "/cheat.dat"), cheat);
  EXPECT_TRUE(tree.TempFiles().empty());
}

TEST(OutputFaultsTest, FileSizeLimitIsAnInputOutputFailure) {
  RunTree tree;
  const std::string cheat = CheatFile(30000);  // about 1.2 MB
  WriteFile(tree.work() + "/cheat.dat", cheat);
  RunOptions options;
  options.file_size_limit = 100000;
  const RunOutcome outcome = RunLineward(tree, options);
  EXPECT_EQ(ExitCode(outcome.status), 2) << "killed by SIGXFSZ?";
  EXPECT_EQ(outcome.stderr_text, "lineward: CHEAT.FIX: File too large\n");
  EXPECT_EQ(outcome.stdout_text.find("Job done"), std::string::npos);
  // What fitted below the limit was written, and not a byte more.
  struct stat st;
  ASSERT_EQ(::stat((tree.work() + "/CHEAT.FIX").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 100000);
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), cheat.substr(0, 100000));
  EXPECT_TRUE(tree.TempFiles().empty());
}

// Started with standard descriptors closed, lineward must not let the
// corrected file take their numbers: the screen would be written into it.
TEST(OutputFaultsTest, ClosedStandardDescriptorsNeverReachTheCorrectedFile) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  ASSERT_EQ(ExitCode(RunLineward(tree).status), 0);
  const std::string complete = ReadFile(tree.work() + "/CHEAT.FIX");
  const struct {
    const char* what;
    std::vector<int> closed;
    int exit_code;
    std::string stderr_text;
    bool scanned;  // false: the first screen write failed, before the scan
  } cases[] = {
      {"no standard input and output",
       {0, 1},
       2,
       "lineward: standard output: Bad file descriptor\n",
       false},
      {"no standard input and error", {0, 2}, 0, "", true},
      {"none of the three", {0, 1, 2}, 2, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(tree.work() + "/CHEAT.FIX");
    RunOptions options;
    options.closed_fds = c.closed;
    const RunOutcome outcome = RunLineward(tree, options);
    EXPECT_EQ(ExitCode(outcome.status), c.exit_code);
    EXPECT_EQ(outcome.stderr_text, c.stderr_text);
    EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), c.scanned ? complete : "");
    EXPECT_TRUE(tree.TempFiles().empty());
  }
}

}  // namespace
}  // namespace lineward::testing
