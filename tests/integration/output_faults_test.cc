// Failures of the corrected file that a case folder cannot provoke: a close
// that fails after every write went through, and the file size limit. The
// corrected file is written under a name of its own: a failure leaves the
// previous one as it was, and nothing beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

constexpr uid_t kNobody = 65534;
const std::string kPrevious = "the previous corrected file\r\n";

TEST(OutputFaultsTest, FailedCloseOfTheCorrectedFileIsAnInputOutputFailure) {
  RunTree tree;
  const std::string cheat = CheatFile(3);
  WriteFile(tree.work() + "/cheat.dat", cheat);
  WriteFile(tree.work() + "/CHEAT.FIX", kPrevious);
  ProgramOptions options = tree.Lineward();
  options.preload = FAULT_INJECTION;
  options.env.insert(options.env.end(),
                     {"LINEWARD_FAIL_CLOSE=/CHEAT.FIX",
                      // a sanitizer runtime linked dynamically must not refuse the preload
                      "ASAN_OPTIONS=verify_asan_link_order=0"});
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 2);
  EXPECT_EQ(outcome.stderr_text,
            "lineward: CHEAT.FIX: Input/output error\nlineward: CHEAT.FIX is as it was\n");
  // The run ends before the final statistics of a normal end.
  EXPECT_EQ(outcome.stdout_text.find("Job done"), std::string::npos) << outcome.stdout_text;
  EXPECT_EQ(ReadFile(tree.work() + "/cheat.dat"), cheat);
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), kPrevious);
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
  EXPECT_TRUE(tree.TempFiles().empty());
}

// A fatal error in the scan keeps what was written; when that file then
// fails to close, the run is an input/output failure, and the screen still
// shows the statistics and the error once each.
TEST(OutputFaultsTest, FailedCloseAfterAFatalErrorShowsTheScreenOnce) {
  RunTree tree("SectionMatch=FALSE\n");
  WriteFile(tree.work() + "/cheat.dat", "; [ Anything ]\r\nzzzgame:0:4E0E:03:000:Lives\r\n");
  WriteFile(tree.work() + "/CHEAT.FIX", kPrevious);
  ProgramOptions options = tree.Lineward();
  options.preload = FAULT_INJECTION;
  options.env.insert(options.env.end(),
                     {"LINEWARD_FAIL_CLOSE=/CHEAT.FIX", "ASAN_OPTIONS=verify_asan_link_order=0"});
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 2);
  const std::string& screen = outcome.stdout_text;
  const std::size_t first = screen.find("       - Games found    : ");
  ASSERT_NE(first, std::string::npos) << screen;
  EXPECT_EQ(screen.find("       - Games found    : ", first + 1), std::string::npos) << screen;
  const std::size_t error = screen.find("\nError : Unexpected game.\n\n");
  ASSERT_NE(error, std::string::npos) << screen;
  EXPECT_EQ(screen.find("Error : ", error + 2), std::string::npos) << screen;
  EXPECT_EQ(outcome.stderr_text.find("lineward: line 2 of the cheat file"), 0u)
      << outcome.stderr_text;
  EXPECT_NE(outcome.stderr_text.find("Input/output error\n"), std::string::npos)
      << outcome.stderr_text;
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), kPrevious);
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
}

TEST(OutputFaultsTest, FileSizeLimitIsAnInputOutputFailure) {
  const std::string cheat = CheatFile(30000);  // about 1.2 MB
  const struct {
    const char* what;
    bool in_place;  // a directory that takes no new file: written directly
  } cases[] = {
      {"a new file beside the previous one", false},
      {"the previous file written in place", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree;
    ProgramOptions options = tree.Lineward();
    options.file_size_limit = 100000;
    std::string dir = tree.work();
    if (c.in_place) {
      dir = tree.root() + "/read-only";
      std::filesystem::create_directory(dir);
      options.directory = dir;
      // Root writes in any directory; another user does not.
      if (::geteuid() == 0) {
        tree.ShareWithOtherUsers();
        options.user = kNobody;
      }
    }
    WriteFile(dir + "/cheat.dat", cheat);
    WriteFile(dir + "/CHEAT.FIX", kPrevious);
    ASSERT_EQ(::chmod((dir + "/CHEAT.FIX").c_str(), 0666), 0);
    if (c.in_place) {
      ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    }
    const ProgramResult outcome = RunToEnd(options);
    EXPECT_EQ(outcome.exit_code(), 2) << "killed by SIGXFSZ?";
    EXPECT_EQ(
        outcome.stderr_text,
        "lineward: CHEAT.FIX: File too large\n" +
            std::string(c.in_place ? "lineward: CHEAT.FIX holds the new corrected file as far as "
                                     "the run got\n"
                                   : "lineward: CHEAT.FIX is as it was\n"));
    EXPECT_EQ(outcome.stdout_text.find("Job done"), std::string::npos);
    if (c.in_place) {
      // What fitted below the limit was written, and not a byte more.
      struct stat st;
      ASSERT_EQ(::stat((dir + "/CHEAT.FIX").c_str(), &st), 0);
      EXPECT_EQ(st.st_size, 100000);
      EXPECT_EQ(ReadFile(dir + "/CHEAT.FIX"), cheat.substr(0, 100000));
    } else {
      EXPECT_EQ(ReadFile(dir + "/CHEAT.FIX"), kPrevious);
    }
    EXPECT_EQ(DirectoryNames(dir), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
    EXPECT_TRUE(tree.TempFiles().empty());
    ::chmod(dir.c_str(), 0755);
  }
}

// The corrected file is written by a thread behind the scan, which meets a
// failed write a few buffers after it was made. The run ends all the same
// where a write on the scan's thread ends it (the run without that thread):
// the same screen, the same statistics, the same file left in place.
TEST(OutputFaultsTest, WriteFailureBehindTheScanEndsTheRunWhereItWasMade) {
  const std::string four_megabytes = CheatFile(100000);
  const struct {
    const char* what;
    bool in_place;  // a directory that takes no new file: written directly
    std::string threads;
    std::string cheat;
  } cases[] = {
      {"a new file, one thread", false, "LINEWARD_THREADS=1", four_megabytes},
      {"a new file, four threads", false, "LINEWARD_THREADS=4", four_megabytes},
      {"written in place, four threads", true, "LINEWARD_THREADS=4", four_megabytes},
      // The fourth buffer, which fails, is handed over at 1 MB; the scan
      // meets the fatal error before the next is, and before the failure is
      // known. The failure came first.
      {"a fatal error after the failed write", false, "LINEWARD_THREADS=4",
       CheatFile(25000) + "; [ Anything ]\r\nzzzgame:0:4E0E:03:000:Not in MAME\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string screens[2], files[2];
    for (const bool behind : {true, false}) {
      RunTree tree("MaxCheatByGame=-1\nSectionMatch=FALSE\n");
      ProgramOptions options = tree.Lineward();
      options.file_size_limit = 1000000;
      options.preload = FAULT_INJECTION;
      options.env.insert(options.env.end(),
                         {c.threads, "ASAN_OPTIONS=verify_asan_link_order=0",
                          behind ? "LINEWARD_FAIL_THREADS=" : "LINEWARD_FAIL_THREADS=1"});
      std::string dir = tree.work();
      if (c.in_place) {
        dir = tree.root() + "/read-only";
        std::filesystem::create_directory(dir);
        options.directory = dir;
        if (::geteuid() == 0) {
          tree.ShareWithOtherUsers();
          options.user = kNobody;
        }
      }
      WriteFile(dir + "/cheat.dat", c.cheat);
      WriteFile(dir + "/CHEAT.FIX", kPrevious);
      ASSERT_EQ(::chmod((dir + "/CHEAT.FIX").c_str(), 0666), 0);
      if (c.in_place) {
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
      }
      const ProgramResult outcome = RunToEnd(options);
      EXPECT_EQ(outcome.exit_code(), 2);
      EXPECT_NE(outcome.stderr_text.find("lineward: CHEAT.FIX: File too large\n"),
                std::string::npos)
          << outcome.stderr_text;
      screens[behind] = outcome.stdout_text;
      files[behind] = ReadFile(dir + "/CHEAT.FIX");
      ::chmod(dir.c_str(), 0755);
    }
    EXPECT_EQ(screens[true], screens[false]);
    EXPECT_EQ(files[true], files[false]);
    EXPECT_EQ(files[true].size(), c.in_place ? 1000000u : kPrevious.size());
  }
}

// Started with standard descriptors closed, lineward must not let the
// corrected file take their numbers: the screen would be written into it.
TEST(OutputFaultsTest, ClosedStandardDescriptorsNeverReachTheCorrectedFile) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  ASSERT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  const std::string complete = ReadFile(tree.work() + "/CHEAT.FIX");
  const Stream captured = Stream::Capture(), closed = Stream::Closed();
  const struct {
    const char* what;
    Stream stdin_from, stdout_to, stderr_to;
    int exit_code;
    std::string stderr_text;
    bool scanned;  // false: the first screen write failed, before the scan
  } cases[] = {
      {"no standard input and output", closed, closed, captured, 2,
       "lineward: standard output: Bad file descriptor\nlineward: CHEAT.FIX is as it was\n", false},
      {"no standard input and error", closed, captured, closed, 0, "", true},
      {"none of the three", closed, closed, closed, 2, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(tree.work() + "/CHEAT.FIX");
    ProgramOptions options = tree.Lineward();
    options.stdin_from = c.stdin_from;
    options.stdout_to = c.stdout_to;
    options.stderr_to = c.stderr_to;
    const ProgramResult outcome = RunToEnd(options);
    EXPECT_EQ(outcome.exit_code(), c.exit_code);
    EXPECT_EQ(outcome.stderr_text, c.stderr_text);
    if (c.scanned) {
      EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), complete);
    } else {
      EXPECT_FALSE(FileExists(tree.work() + "/CHEAT.FIX"));
    }
    EXPECT_EQ(DirectoryNames(tree.work()).size(), c.scanned ? 2u : 1u);
    EXPECT_TRUE(tree.TempFiles().empty());
  }
}

}  // namespace
}  // namespace lineward::testing
