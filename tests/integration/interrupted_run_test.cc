// A run ended by a signal from outside while MAME is at work: the signal
// ends lineward (its exit status shows it), nothing is left in TEMP (which
// is not used), the cheat file is untouched and every query has been ended
// too, with what it started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

// True once `path` exists, within ten seconds.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct InterruptCase {
  const char* what;
  int signal_number;
  const char* option;        // the query that is interrupted
  bool whole_process_group;  // Ctrl-C on a terminal: MAME gets its own copy
};

TEST(InterruptedRunTest, InterruptDuringAQueryEndsTheRunAndTheQueries) {
  const InterruptCase cases[] = {
      {"SIGTERM to lineward alone", SIGTERM, "-listfull", false},
      {"SIGINT to lineward alone", SIGINT, "-listfull", false},
      {"SIGHUP to lineward alone", SIGHUP, "-listfull", false},
      {"Ctrl-C: SIGINT to the process group", SIGINT, "-listfull", true},
      {"SIGTERM during the clones query", SIGTERM, "-listclones", false},
  };
  for (const InterruptCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree("MAMEExe=slow\n");
    // Prints its listing, then waits far longer than the test does.
    tree.AddMame("slow", std::string("#!/bin/sh\n\"$(dirname \"$0\")/mame\" \"$@\"\n") +
                             "[ \"$1\" = " + c.option +
                             " ] && touch \"$HOME/at-work\" && exec sleep 60\nexit 0\n");
    const std::string cheat = CheatFile(10);
    WriteFile(tree.work() + "/cheat.dat", cheat);
    // lineward's standard error, which MAME shares: it reaches its end only
    // when both have ended.
    int stderr_pipe[2];
    ASSERT_EQ(::pipe2(stderr_pipe, O_CLOEXEC), 0);
    ProgramOptions options = tree.Lineward();
    // Looked at while the run goes on.
    options.stdout_to = Stream::Path(tree.root() + "/stdout");
    options.stderr_to = Stream::Fd(stderr_pipe[1]);
    options.own_process_group = c.whole_process_group;
    ProgramRun run(options);
    ::close(stderr_pipe[1]);

    ASSERT_TRUE(WaitForFile(tree.root() + "/at-work")) << "MAME did not start";
    if (std::string(c.option) == "-listclones") {
      // Interrupted while lineward waits for the clones query: the screen
      // shows how far the phase got.
      for (int i = 0;
           i < 1000 && ReadFile(tree.root() + "/stdout").find("Found") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_NE(ReadFile(tree.root() + "/stdout").find("Retrieving clones informations : "),
                std::string::npos);
    }
    ::kill(c.whole_process_group ? -run.pid() : run.pid(), c.signal_number);
    const ProgramResult outcome = run.Wait();

    EXPECT_EQ(outcome.signal(), c.signal_number) << "status " << outcome.status;
    EXPECT_TRUE(tree.TempFiles().empty()) << tree.TempFiles().front();
    EXPECT_EQ(ReadFile(tree.work() + "/cheat.dat"), cheat);
    // The handler's last word, then the end of the pipe.
    std::string said;
    for (;;) {
      pollfd end{stderr_pipe[0], POLLIN, 0};
      ASSERT_EQ(::poll(&end, 1, 10000), 1) << "MAME was not ended";
      char bytes[256];
      const ssize_t got = ::read(stderr_pipe[0], bytes, sizeof bytes);
      if (got <= 0) break;
      said.append(bytes, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(said, "lineward: CHEAT.FIX is as it was\n");
    ::close(stderr_pipe[0]);
  }
}

// Both queries run, and each has started a process of its own, when the
// signal comes: the queries and those processes are ended, and nothing is
// left in TEMP or in the current directory.
TEST(InterruptedRunTest, InterruptStopsEveryQueryAndWhatItStarted) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    RunTree tree("MAMEExe=spawner\n");
    tree.AddMame("spawner",
                 "#!/bin/sh\n"
                 "sleep 60 &\n"
                 "echo $! >> \"$HOME/grandchildren\"\n"
                 "head -n 3 \"$(dirname \"$0\")/listfull\"\n"
                 "wait\n");
    const std::string cheat = CheatFile(10);
    WriteFile(tree.work() + "/cheat.dat", cheat);
    ProgramRun run(tree.Lineward());
    std::vector<pid_t> grandchildren;
    for (int i = 0; i < 1000 && grandchildren.size() < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      grandchildren.clear();
      std::istringstream pids(ReadFile(tree.root() + "/grandchildren"));
      for (pid_t grandchild = 0; pids >> grandchild;) grandchildren.push_back(grandchild);
    }
    ASSERT_EQ(grandchildren.size(), 2u) << "the queries did not start";
    ::kill(run.pid(), signal_number);
    const ProgramResult outcome = run.Wait();

    EXPECT_EQ(outcome.signal(), signal_number) << "status " << outcome.status;
    for (const pid_t grandchild : grandchildren) EXPECT_TRUE(ProcessEnds(grandchild)) << grandchild;
    EXPECT_EQ(tree.TempFiles(), std::vector<std::string>{});
    EXPECT_EQ(DirectoryNames(tree.work()), std::vector<std::string>{"cheat.dat"});
    EXPECT_EQ(ReadFile(tree.work() + "/cheat.dat"), cheat);
  }
}

}  // namespace
}  // namespace lineward::testing
