#include "catalogue/mame_query.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "catalogue/mame_queries.h"
#include "support/test_support.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

// The FatalError of `f` as "message|hint|hint...", or "(none)".
template <class F>
std::string FatalText(F f) {
  try {
    f();
  } catch (const FatalError& error) {
    std::string text = error.message();
    for (const std::string& hint : error.hints()) text += "|" + hint;
    return text;
  }
  return "(none)";
}

class MameQueryTest : public ::testing::Test {
 protected:
  // A query of `exe` in the stand-in directory, started.
  std::unique_ptr<MameQuery> Run(const std::string& exe, std::string_view option = "-listfull") {
    auto query = std::make_unique<MameQuery>(std::vector<std::string>{std::string(option)},
                                             mame_path_ + exe);
    query->Start();
    return query;
  }
  // Drains `query` until its listing is complete.
  static void Complete(MameQuery& query) {
    while (!query.Drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  testing::ScopedTempDir mame_dir_;
  std::string mame_path_ = mame_dir_.path() + "/";
};

TEST_F(MameQueryTest, ListingComesThroughAPipe) {
  testing::WriteScript(mame_dir_.File("mame"),
                       "#!/bin/sh\n[ -p /dev/stdout ] || exit 9\necho \"listing for $1\"\n");
  std::unique_ptr<MameQuery> query = Run("mame", "-listclones");
  Complete(*query);
  EXPECT_EQ(query->listing(), "listing for -listclones\n");
  EXPECT_EQ(FatalText([&] { query->Finish(); }), "(none)");
}

// More than any pipe holds, written while nobody reads: nothing is lost,
// and no write fails.
TEST_F(MameQueryTest, ListingLargerThanThePipeArrivesWhole) {
  testing::WriteScript(mame_dir_.File("mame"),
                       "#!/bin/sh\nsleep 0.2\nhead -c 3000000 /dev/zero | tr '\\0' x\n");
  std::unique_ptr<MameQuery> query = Run("mame");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Complete(*query);
  EXPECT_EQ(query->listing(), std::string(3000000, 'x'));
  EXPECT_EQ(FatalText([&] { query->Finish(); }), "(none)");
}

TEST_F(MameQueryTest, FailedQueryIsFatal) {
  testing::WriteFile(mame_dir_.File("plain"), "#!/bin/sh\necho x\n");
  testing::WriteScript(mame_dir_.File("failing"), "#!/bin/sh\necho partial\nexit 3\n");
  testing::WriteScript(mame_dir_.File("crashing"), "#!/bin/sh\nprintf half\nkill -KILL $$\n");
  const struct {
    const char* exe;
    std::string hint;
  } cases[] = {
      {"missing", "cannot start " + mame_path_ + "missing -listfull: No such file or directory"},
      {"plain", "cannot start " + mame_path_ + "plain -listfull: Permission denied"},
      {"failing", "the query " + mame_path_ +
                      "failing -listfull ended with exit status 3 after writing 8 bytes"},
      {"crashing", "the query " + mame_path_ +
                       "crashing -listfull was ended by signal 9 (Killed) after writing 4 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe);
    std::unique_ptr<MameQuery> query = Run(c.exe);
    Complete(*query);
    EXPECT_EQ(FatalText([&] { query->Finish(); }), "Could not execute MAME.|" + c.hint);
  }
}

// A process that MAME left behind holds the pipe open and writes on: the
// listing still ends once MAME has exited and the pipe has been emptied.
TEST_F(MameQueryTest, ListingEndsWithMameThoughWhatItLeftHoldsThePipe) {
  testing::WriteScript(mame_dir_.File("mame"),
                       "#!/bin/sh\necho listing\n"
                       "(while :; do echo more; sleep 0.01; done) &\n");
  MameQueries queries;
  MameQuery& query = queries.Start({"-listfull"}, mame_path_ + "mame");
  const auto start = std::chrono::steady_clock::now();
  for (bool pause = false; !query.complete(); pause = true) queries.AwaitMore(query, pause);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(query.listing().starts_with("listing\n")) << query.listing();
  EXPECT_EQ(FatalText([&] { query.Finish(); }), "(none)");
}

// Ending the phase ends every query's group: a query still at work, and
// what a finished one left running.
TEST_F(MameQueryTest, EndOfThePhaseEndsEveryGroup) {
  const std::string pid_file = mame_dir_.File("sleeper");
  testing::WriteScript(mame_dir_.File("slow"), "#!/bin/sh\necho started\nexec sleep 60\n");
  testing::WriteScript(mame_dir_.File("leaver"),
                       "#!/bin/sh\nsleep 60 &\necho $! > '" + pid_file + "'\necho done\n");
  const auto start = std::chrono::steady_clock::now();
  {
    MameQueries queries;
    MameQuery& running = queries.Start({"-listfull"}, mame_path_ + "slow");
    MameQuery& finished = queries.Start({"-listfull"}, mame_path_ + "leaver");
    for (bool pause = false; !finished.complete(); pause = true) queries.AwaitMore(finished, pause);
    finished.Finish();
    ASSERT_NE(running.child(), nullptr);
    EXPECT_FALSE(running.complete());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const std::string sleeper = testing::ReadFile(pid_file);
  ASSERT_FALSE(sleeper.empty());
  EXPECT_TRUE(testing::ProcessEnds(static_cast<pid_t>(std::stol(sleeper))));
}

}  // namespace
}  // namespace lineward
