// Failures of the files lineward reads that a case folder cannot provoke:
// a cheat file its user may not read (also when the tests run as root), a
// cheat file removed while it is read, a listing whose read fails; and
// what swap files once let go wrong, which listings through pipes cannot.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

TEST(InputFaultsTest, UnreadableCheatFileCannotBeOpened) {
  RunTree tree;
  const std::string cheat = tree.work() + "/cheat.dat";
  WriteFile(cheat, CheatFile(2));
  ASSERT_EQ(::chmod(cheat.c_str(), 0), 0);
  ProgramOptions options = tree.Lineward();
  // Root reads a file of mode 000; another user does not.
  if (::geteuid() == 0) {
    tree.ShareWithOtherUsers();
    options.user = kNobody;
  }
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 1);
  EXPECT_EQ(outcome.stdout_text, "\nError : Could not open CHEAT.DAT .\n\n");
  EXPECT_EQ(outcome.stderr_text,
            "lineward: cannot open the cheat file cheat.dat: Permission denied\n"
            "lineward: CHEAT.FIX is as it was\n");
  ASSERT_EQ(::chmod(cheat.c_str(), 0644), 0);
  EXPECT_EQ(ReadFile(cheat), CheatFile(2));
  EXPECT_FALSE(FileExists(tree.work() + "/CHEAT.FIX"));
}

// MAME runs after the cheat file was opened and before the scan reads its
// first line; a stand-in that removes the file shows that the open file is
// read to its end all the same.
TEST(InputFaultsTest, CheatFileRemovedWhileOpenIsReadWhole) {
  RunTree tree("MAMEExe=remover\nMaxCheatByGame=-1\n");
  tree.AddMame("remover", "#!/bin/sh\nrm -f cheat.dat\nexec \"$(dirname \"$0\")/mame\" \"$@\"\n");
  const std::string cheat = CheatFile(100000);  // about 4 MB, four reads
  WriteFile(tree.work() + "/cheat.dat", cheat);
  const ProgramResult outcome = RunToEnd(tree.Lineward());
  EXPECT_EQ(outcome.exit_code(), 0) << outcome.stdout_text << outcome.stderr_text;
  EXPECT_FALSE(FileExists(tree.work() + "/cheat.dat"));
  const std::string fixed = ReadFile(tree.work() + "/CHEAT.FIX");
  EXPECT_EQ(fixed.substr(0, cheat.size()), cheat);
  const std::string missing = "\r\n; Missing games : \r\n";
  EXPECT_EQ(fixed.substr(cheat.size(), missing.size()), missing);
  EXPECT_TRUE(tree.TempFiles().empty());
}

// A read of the cheat file that fails in the middle: the statistics show
// the lines before the failing block, with one thread as with workers that
// have read and checked blocks beyond it.
TEST(InputFaultsTest, ReadFailureInTheMiddleOfTheCheatFileEndsTheScanThere) {
  RunTree tree("MaxCheatByGame=-1\n");
  WriteFile(tree.work() + "/cheat.dat", CheatFile(250000));  // about 10 MB
  std::vector<std::string> screens;
  for (const char* threads : {"LINEWARD_THREADS=1", "LINEWARD_THREADS=4"}) {
    SCOPED_TRACE(threads);
    ProgramOptions options = tree.Lineward();
    options.preload = FAULT_INJECTION;
    options.env.insert(options.env.end(),
                       {threads, "LINEWARD_FAIL_READ=cheat.dat", "LINEWARD_FAIL_READ_AFTER=6000000",
                        "ASAN_OPTIONS=verify_asan_link_order=0"});
    const ProgramResult outcome = RunToEnd(options);
    EXPECT_EQ(outcome.exit_code(), 2);
    EXPECT_EQ(outcome.stderr_text,
              "lineward: cheat.dat: Input/output error\nlineward: CHEAT.FIX is as it was\n");
    screens.push_back(outcome.stdout_text);
    EXPECT_FALSE(FileExists(tree.work() + "/CHEAT.FIX"));
  }
  EXPECT_EQ(screens[0], screens[1]);
  // Six blocks of 1 MB were read before the failure, about 150,000 lines.
  const std::size_t at = screens[0].find("Total cheats   : ");
  ASSERT_NE(at, std::string::npos) << screens[0];
  const long total = std::stol(screens[0].substr(at + 17));
  EXPECT_GT(total, 100000);
  EXPECT_LT(total, 160000);
}

TEST(InputFaultsTest, FailedReadOfAListingIsAnInputOutputFailure) {
  RunTree tree("MAMEExe=direct\n");
  // The preloaded library reaches MAME too: this one reads no pipe itself.
  tree.AddMame("direct", "#!/bin/sh\nexec cat \"" + tree.mame() + "/${1#-}\"\n");
  WriteFile(tree.work() + "/cheat.dat", CheatFile(2));
  ProgramOptions options = tree.Lineward();
  options.preload = FAULT_INJECTION;
  // A listing's pipe is the only pipe that lineward reads.
  options.env.insert(options.env.end(),
                     {"LINEWARD_FAIL_READ=pipe:", "ASAN_OPTIONS=verify_asan_link_order=0"});
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 2);
  EXPECT_TRUE(std::regex_match(outcome.stderr_text,
                               std::regex("lineward: the output of " + tree.mame() +
                                          "/direct -list(full|clones): Input/output error\n"
                                          "lineward: CHEAT.FIX is as it was\n")))
      << outcome.stderr_text;
  EXPECT_EQ(outcome.stdout_text, "\nRetrieving MAME's informations : \n");
}

// With swap files, a MAME whose write into a full TEMP failed and that
// exited 0 all the same was taken as a whole catalogue, and a swap file that
// MAME replaced by a FIFO hung the run in its open. Listings come through
// pipes now: TEMP is never used, and no name is ever opened for a listing.
TEST(InputFaultsTest, ListingsNeverGoThroughAFile) {
  const struct {
    const char* what;
    std::function<void(const RunTree&)> setup;
  } cases[] = {
      {"TEMP names a missing directory", [](const RunTree& tree) { fs::remove(tree.temp()); }},
      {"TEMP cannot be written", [](const RunTree& tree) { ::chmod(tree.temp().c_str(), 0555); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree("MAMEExe=checker\n");
    // Exits 0 whatever happens, as the MAME of that finding did; puts a
    // FIFO in place of whatever file its output goes to.
    tree.AddMame("checker",
                 "#!/bin/sh\n"
                 "[ -p /dev/stdout ] || exit 0\n"
                 "out=$(readlink /proc/$$/fd/1)\n"
                 "case \"$out\" in /*) rm -f \"$out\"; mkfifo \"$out\" ;; esac\n"
                 "\"$(dirname \"$0\")/mame\" \"$@\" || true\n"
                 "exit 0\n");
    c.setup(tree);
    WriteFile(tree.work() + "/cheat.dat", CheatFile(2));
    const ProgramResult outcome = RunToEnd(tree.Lineward());
    ::chmod(tree.temp().c_str(), 0755);
    EXPECT_EQ(outcome.exit_code(), 0) << outcome.stderr_text;
    EXPECT_NE(outcome.stdout_text.find("Retrieving MAME's informations : Found 7 games.\n"),
              std::string::npos)
        << outcome.stdout_text;
  }
}

}  // namespace
}  // namespace lineward::testing
