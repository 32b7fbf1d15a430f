#include "catalogue/mame_query.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "util/fatal_error.h"
#include "util/temp_files.h"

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
  bool TempIsEmpty() const { return std::filesystem::is_empty(temp_.path()); }
  // A query of `exe` in the stand-in directory, started.
  std::unique_ptr<MameQuery> Run(const std::string& exe, std::string_view option = "-listfull") {
    auto query = std::make_unique<MameQuery>(option, mame_path_ + exe, temp_.path());
    query->Start();
    return query;
  }

  testing::ScopedTempDir temp_;
  testing::ScopedTempDir mame_dir_;
  std::string mame_path_ = mame_dir_.path() + "/";
};

TEST_F(MameQueryTest, SwapFileIsCreatedForItsOwnerOnly) {
  GuardedFile swap;
  const int fd = CreateSwapFile(0x0012ABCD, temp_.path(), swap);
  EXPECT_EQ(swap.path(), temp_.path() + "/0012ABCD.TMP");
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct stat st;
  ASSERT_EQ(::stat(swap.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(MameQueryTest, TakenSwapNameCountsOnToTheNextTick) {
  const struct {
    const char* what;
    uint32_t ticks;
    std::string next;
  } cases[] = {
      {"low word carries into the high word", 0x0000FFFF, "00010000.TMP"},
      {"the count wraps at 32 bits", 0xFFFFFFFF, "00000000.TMP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string taken = MakeTempFileName(c.ticks, temp_.path());
    testing::WriteFile(taken, "stale");
    GuardedFile swap;
    ::close(CreateSwapFile(c.ticks, temp_.path(), swap));
    EXPECT_EQ(swap.path(), temp_.path() + "/" + c.next);
    EXPECT_EQ(testing::ReadFile(taken), "stale");
  }
}

// The failure is kept until the query's listing is wanted.
TEST_F(MameQueryTest, SwapFileInAMissingDirectoryIsFatalWhenFinished) {
  const std::string missing = temp_.File("missing");
  GuardedFile swap;
  EXPECT_EQ(FatalText([&] { CreateSwapFile(0, missing, swap); }),
            "Could not open swap file.|cannot create the swap file " + missing +
                "/00000000.TMP: No such file or directory");
  testing::WriteScript(mame_dir_.File("mame"), "#!/bin/sh\necho x\n");
  MameQuery query("-listfull", mame_dir_.File("mame"), missing);
  query.Start();
  EXPECT_EQ(query.child(), nullptr);
  EXPECT_EQ(FatalText([&] { query.Finish(); }).substr(0, 50),
            "Could not open swap file.|cannot create the swap f");
}

TEST_F(MameQueryTest, MameOutputIsReadFromTheSwapFile) {
  testing::WriteScript(mame_dir_.File("mame"), "#!/bin/sh\necho \"listing for $1\"\n");
  std::unique_ptr<MameQuery> query = Run("mame", "-listclones");
  const std::unique_ptr<LineReader> listing = query->Finish();
  std::string line;
  listing->ReadLine(line);
  EXPECT_EQ(line, "listing for -listclones");
  EXPECT_TRUE(listing->AtEnd());
  listing->Close();
  EXPECT_FALSE(TempIsEmpty());
  query->EraseSwapFile();
  EXPECT_TRUE(TempIsEmpty());
}

// A swap file whose name no longer holds what MAME wrote is never read:
// MAME removed it, or put something else in its place.
TEST_F(MameQueryTest, SwapFileNoLongerUnderItsNameIsFatal) {
  const std::string swap = "$(readlink /proc/$$/fd/1)";
  const struct {
    const char* what;
    std::string script;
    std::string reason;
  } cases[] = {
      {"removed", "rm \"" + swap + "\"\necho listing\n", "No such file or directory"},
      {"replaced", "f=\"" + swap + "\"\nrm \"$f\"\necho other > \"$f\"\necho listing\n",
       "it is no longer the file MAME wrote into"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteScript(mame_dir_.File("mame"), "#!/bin/sh\n" + c.script);
    std::string text;
    {
      std::unique_ptr<MameQuery> query = Run("mame");
      text = FatalText([&] { query->Finish(); });
    }
    EXPECT_EQ(text.substr(0, text.find('|')), "Could not open swap file.");
    EXPECT_EQ(text.substr(text.size() - c.reason.size()), c.reason) << text;
    EXPECT_TRUE(TempIsEmpty());
  }
}

TEST_F(MameQueryTest, FailedQueryIsFatalAndLeavesNoSwapFile) {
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
    {
      std::unique_ptr<MameQuery> query = Run(c.exe);
      EXPECT_EQ(FatalText([&] { query->Finish(); }), "Could not execute MAME.|" + c.hint);
    }
    EXPECT_TRUE(TempIsEmpty());
  }
}

TEST_F(MameQueryTest, QueryLetGoUnfinishedStopsMameAndErasesItsSwapFile) {
  testing::WriteScript(mame_dir_.File("slow"), "#!/bin/sh\necho started\nexec sleep 60\n");
  std::unique_ptr<MameQuery> query = Run("slow");
  ASSERT_NE(query->child(), nullptr);
  EXPECT_TRUE(query->child()->running());
  const auto start = std::chrono::steady_clock::now();
  query.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(TempIsEmpty());
}

}  // namespace
}  // namespace lineward
