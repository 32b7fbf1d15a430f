// The catalogue phase's queries run at the same time: the user waits for
// the slowest, not for the sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

TEST(ConcurrentQueriesTest, EveryQueryStartsBeforeTheFirstEnds) {
  // Notes when it starts and ends, in nanoseconds, and takes its time.
  RunTree tree("MAMEExe=slow;slow\n");
  tree.AddMame("slow",
               "#!/bin/sh\n"
               "echo \"start $1 $(date +%s%N)\" >> \"$HOME/times\"\n"
               "sleep 0.5\n"
               "echo \"end $1 $(date +%s%N)\" >> \"$HOME/times\"\n"
               "exec \"$(dirname \"$0\")/mame\" \"$@\"\n");
  WriteFile(tree.work() + "/cheat.dat", CheatFile(2));
  const ProgramResult outcome = RunToEnd(tree.Lineward());
  EXPECT_EQ(outcome.exit_code(), 0) << outcome.stdout_text << outcome.stderr_text;

  std::istringstream lines(ReadFile(tree.root() + "/times"));
  long long last_start = 0, first_end = 0;
  int starts = 0;
  for (std::string what, option; lines >> what >> option;) {
    long long nanoseconds = 0;
    lines >> nanoseconds;
    if (what == "start") {
      ++starts;
      last_start = std::max(last_start, nanoseconds);
    } else if (first_end == 0 || nanoseconds < first_end) {
      first_end = nanoseconds;
    }
  }
  // Two executables, two listings each.
  EXPECT_EQ(starts, 4);
  EXPECT_LT(last_start, first_end);
  EXPECT_TRUE(tree.TempFiles().empty());
}

}  // namespace
}  // namespace lineward::testing
