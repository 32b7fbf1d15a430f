// The run's commit is the moment the new corrected file takes FixName.
// Every ending other than a normal one says in its last line on standard
// error which side of it the run ended on, also when a signal or a failed
// screen write comes right at the commit; and a run that is process 1 of
// its namespace ends on an interrupt as any other does.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

const std::string kPrevious = "; the previous corrected file\r\n";
const std::string kAsItWas = "lineward: CHEAT.FIX is as it was\n";
const std::string kNewFile = "lineward: CHEAT.FIX is the new corrected file\n";

// The last line of `text`, with its line end.
std::string LastLine(const std::string& text) {
  if (text.empty()) return {};
  const std::size_t start = text.rfind('\n', text.size() - 2);
  return start == std::string::npos ? text : text.substr(start + 1);
}

// True once `condition` holds, within ten seconds.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Adds the preloaded library that makes system calls fail, and `settings`.
void InjectFaults(ProgramOptions& options, const std::vector<std::string>& settings) {
  options.preload = FAULT_INJECTION;
  options.env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  options.env.insert(options.env.end(), settings.begin(), settings.end());
}

// What a normal run writes into CHEAT.FIX for the tree's cheat file.
std::string CompleteFile(const RunTree& tree) {
  const ProgramResult outcome = RunToEnd(tree.Lineward());
  EXPECT_EQ(outcome.exit_code(), 0) << outcome.stderr_text;
  return ReadFile(tree.work() + "/CHEAT.FIX");
}

// A signal that comes while the new file takes the name is let in only
// after it: the run ends by the signal, with the new file in place, and
// says so. With a previous file the names are exchanged, without one the
// new file is renamed.
TEST(FixFileStandingTest, SignalDuringTheCommitFindsTheNewFileInPlace) {
  for (const bool previous : {true, false}) {
    SCOPED_TRACE(previous ? "a previous file" : "no previous file");
    RunTree tree;
    WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
    const std::string complete = CompleteFile(tree);
    if (previous)
      WriteFile(tree.work() + "/CHEAT.FIX", kPrevious);
    else
      std::filesystem::remove(tree.work() + "/CHEAT.FIX");
    const std::string mark = tree.root() + "/renaming";
    ProgramOptions options = tree.Lineward();
    InjectFaults(options, {"LINEWARD_RENAME_MARK=" + mark});
    ProgramRun run(options);
    ASSERT_TRUE(WaitFor([&] { return FileExists(mark); })) << "no rename";
    ::kill(run.pid(), SIGTERM);
    const ProgramResult outcome = run.Wait();
    EXPECT_EQ(outcome.signal(), SIGTERM) << "status " << outcome.status;
    EXPECT_EQ(outcome.stderr_text, kNewFile);
    EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), complete);
    EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
  }
}

// A screen that fails once the new file is in place is an input/output
// failure (exit code 2) that keeps the new file.
TEST(FixFileStandingTest, ScreenFailureAfterTheCommitKeepsTheNewFile) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  const std::string complete = CompleteFile(tree);
  WriteFile(tree.work() + "/CHEAT.FIX", kPrevious);
  ProgramOptions options = tree.Lineward();
  InjectFaults(options, {"LINEWARD_FAIL_SCREEN_AFTER_RENAME=1"});
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 2);
  EXPECT_EQ(outcome.stderr_text, "lineward: standard output: Input/output error\n" + kNewFile);
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), complete);
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
}

// Before the commit each ending keeps the previous file, after it the new
// one stays; the last line says which.
TEST(FixFileStandingTest, LastLineTellsEachEnding) {
  const struct {
    const char* what;
    std::string overrides;
    std::string cheat;
    std::vector<std::string> env;  // faults to inject, or other settings
    int exit_code;
    bool new_file;
  } cases[] = {
      {"a fatal error before the scan", "", CheatFile(3), {"LINEWARD_MAXGAMES=3"}, 1, false},
      {"a fatal error in the scan",
       "SectionMatch=FALSE\n",
       "; [ Anything ]\r\nzzzgame:0:4E0E:03:000:Lives\r\n",
       {},
       1,
       true},
      {"the corrected file fails to close",
       "",
       CheatFile(3),
       {"LINEWARD_FAIL_CLOSE=/CHEAT.FIX"},
       2,
       false},
      {"a read of the cheat file fails",
       "",
       CheatFile(3),
       {"LINEWARD_FAIL_READ=cheat.dat"},
       2,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree(c.overrides);
    WriteFile(tree.work() + "/cheat.dat", c.cheat);
    WriteFile(tree.work() + "/CHEAT.FIX", kPrevious);
    ProgramOptions options = tree.Lineward();
    InjectFaults(options, c.env);
    const ProgramResult outcome = RunToEnd(options);
    EXPECT_EQ(outcome.exit_code(), c.exit_code);
    EXPECT_EQ(LastLine(outcome.stderr_text), c.new_file ? kNewFile : kAsItWas)
        << outcome.stderr_text;
    EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX") == kPrevious, !c.new_file);
  }
}

// Without a configuration there is no FixName to speak of, and a normal
// end says nothing.
TEST(FixFileStandingTest, NoWordWithoutAFixNameOrAfterANormalEnd) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  ProgramOptions options = tree.Lineward();
  options.env.push_back("LINEWARD_INI=" + tree.root() + "/missing.ini");
  const ProgramResult no_configuration = RunToEnd(options);
  EXPECT_EQ(no_configuration.exit_code(), 1);
  EXPECT_EQ(no_configuration.stderr_text.find(" is as it was"), std::string::npos)
      << no_configuration.stderr_text;
  const ProgramResult normal = RunToEnd(tree.Lineward());
  EXPECT_EQ(normal.exit_code(), 0);
  EXPECT_EQ(normal.stderr_text, "");
}

// The process ids of the children of `pid`.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; list >> child;) children.push_back(child);
  return children;
}

// In a PID namespace of its own lineward is process 1, which ignores a
// signal that it sends itself with the default action: the handler's
// re-raised signal would not end it. It ends all the same, at once, with
// the exit code of an end by that signal.
TEST(FixFileStandingTest, ProcessOneEndsOnAnInterrupt) {
  if (::geteuid() != 0 || !FileExists("/usr/bin/unshare"))
    GTEST_SKIP() << "a PID namespace needs root and unshare";
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    RunTree tree("MAMEExe=slow\n");
    tree.AddMame("slow", "#!/bin/sh\ntouch \"$HOME/mame-started\"\nexec sleep 60\n");
    WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
    WriteFile(tree.work() + "/CHEAT.FIX", kPrevious);
    ProgramOptions options = tree.Lineward();
    options.program = "/usr/bin/unshare";
    options.args = {"unshare", "--pid", "--fork", tree.bin() + "/lineward", "cheat.dat"};
    options.timeout = std::chrono::seconds(30);
    ProgramRun run(options);
    if (!WaitFor([&] { return FileExists(tree.root() + "/mame-started"); })) {
      const ProgramResult outcome = run.Wait();
      GTEST_SKIP() << "no PID namespace here: " << outcome.stderr_text;
    }
    const std::vector<pid_t> children = ChildrenOf(run.pid());
    ASSERT_EQ(children.size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    ::kill(children.front(), signal_number);
    const ProgramResult outcome = run.Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(outcome.exit_code(), 128 + signal_number) << outcome.stdout_text;
    EXPECT_EQ(outcome.stderr_text, kAsItWas);
    EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), kPrevious);
    EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
  }
}

}  // namespace
}  // namespace lineward::testing
