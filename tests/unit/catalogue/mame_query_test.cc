#include "catalogue/mame_query.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/signals.h"
#include "support/test_support.h"
#include "util/fatal_error.h"
#include "util/temp_files.h"

namespace lineward {
namespace {

// The FatalError message of `f`, or "(none)".
template <class F>
std::string FatalMessage(F f) {
  try {
    f();
  } catch (const FatalError& error) {
    return error.message();
  }
  return "(none)";
}

class MameQueryTest : public ::testing::Test {
 protected:
  bool TempIsEmpty() const { return std::filesystem::is_empty(temp_.path()); }

  testing::ScopedTempDir temp_;
  testing::ScopedTempDir mame_dir_;
  std::string mame_path_ = mame_dir_.path() + "/";
  std::string screen_text_;
  Console screen_{&screen_text_, false};
};

TEST_F(MameQueryTest, SwapFileIsCreatedForItsOwnerOnly) {
  const SwapFile swap = CreateSwapFile(0x0012ABCD, temp_.path());
  EXPECT_EQ(swap.name, temp_.path() + "/0012ABCD.TMP");
  ASSERT_GE(swap.fd, 0);
  ::close(swap.fd);
  struct stat st;
  ASSERT_EQ(::stat(swap.name.c_str(), &st), 0);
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
    const SwapFile swap = CreateSwapFile(c.ticks, temp_.path());
    ::close(swap.fd);
    EXPECT_EQ(swap.name, temp_.path() + "/" + c.next);
    EXPECT_EQ(testing::ReadFile(taken), "stale");
  }
}

TEST_F(MameQueryTest, SwapFileInAMissingDirectoryIsFatal) {
  EXPECT_EQ(FatalMessage([&] { CreateSwapFile(0, temp_.File("missing")); }),
            "Could not open swap file.");
  EXPECT_EQ(FatalMessage([&] {
              RunMameQuery("-listfull", "mame", mame_path_, temp_.File("missing"), screen_);
            }),
            "Could not open swap file.");
}

TEST_F(MameQueryTest, MameOutputLandsInTheSwapFile) {
  testing::WriteScript(mame_dir_.File("mame"), "#!/bin/sh\necho \"listing for $1\"\n");
  const std::string swap = RunMameQuery("-listclones", "mame", mame_path_, temp_.path(), screen_);
  EXPECT_EQ(swap.rfind(temp_.path() + "/", 0), 0u) << swap;
  EXPECT_EQ(testing::ReadFile(swap), "listing for -listclones\n");
  EXPECT_TRUE(EraseSwapFile(swap));
}

TEST_F(MameQueryTest, ScreenIsFlushedBeforeMameStarts) {
  // The stand-in copies what the screen shows so far into its listing.
  const std::string screen_file = mame_dir_.File("screen");
  testing::WriteScript(mame_dir_.File("mame"), "#!/bin/sh\ncat '" + screen_file + "'\n");
  const int fd = ::open(screen_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  {
    Console screen(fd, screen_file, false);
    screen.Write("Retrieving MAME's informations : ");
    const std::string swap = RunMameQuery("-listfull", "mame", mame_path_, temp_.path(), screen);
    EXPECT_EQ(testing::ReadFile(swap), "Retrieving MAME's informations : ");
    EraseSwapFile(swap);
  }
  ::close(fd);
}

TEST_F(MameQueryTest, MameThatCannotStartIsFatalAndLeavesNoSwapFile) {
  testing::WriteFile(mame_dir_.File("plain"), "#!/bin/sh\necho x\n");
  for (const char* exe : {"missing", "plain"}) {
    SCOPED_TRACE(exe);
    EXPECT_EQ(
        FatalMessage([&] { RunMameQuery("-listfull", exe, mame_path_, temp_.path(), screen_); }),
        "Could not execute MAME.");
    EXPECT_TRUE(TempIsEmpty());
  }
}

}  // namespace
}  // namespace lineward
