// Eight runs at once in eight directories with one TEMP: each reads its
// listings through pipes of its own, so each builds the whole catalogue,
// and together they leave TEMP empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace lineward::testing {
namespace {

constexpr int kRuns = 8;

TEST(ParallelRunsTest, RunsSharingTempEachBuildTheWholeCatalogue) {
  RunTree tree("MAMEExe=slow\n");
  // Slow enough that the eight runs' queries overlap; each notes what its
  // output goes to.
  tree.AddMame("slow",
               "#!/bin/sh\n"
               "out=$(readlink /proc/$$/fd/1)\n"
               "echo \"$out\" >> \"$HOME/outputs$1\"\n"
               "sleep 0.3\n"
               "exec \"$(dirname \"$0\")/mame\" \"$@\"\n");
  const std::string cheat = CheatFile(2000);

  // One run alone gives the corrected file that every run must give.
  fs::create_directories(tree.root() + "/alone");
  WriteFile(tree.root() + "/alone/cheat.dat", cheat);
  ProgramOptions alone = tree.Lineward();
  alone.directory = tree.root() + "/alone";
  ASSERT_EQ(RunToEnd(alone).exit_code(), 0);
  const std::string expected = ReadFile(tree.root() + "/alone/CHEAT.FIX");
  ASSERT_NE(expected.find("; dkong"), std::string::npos) << "the catalogue is complete";
  fs::remove(tree.root() + "/outputs-listfull");
  fs::remove(tree.root() + "/outputs-listclones");

  std::vector<std::string> dirs;
  std::vector<ProgramRun> runs;
  runs.reserve(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    dirs.push_back(tree.root() + "/run" + std::to_string(i));
    fs::create_directories(dirs[i]);
    WriteFile(dirs[i] + "/cheat.dat", cheat);
  }
  for (const std::string& dir : dirs) {
    ProgramOptions options = tree.Lineward();
    options.directory = dir;
    runs.emplace_back(options);
  }
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    const ProgramResult outcome = runs[i].Wait();
    EXPECT_EQ(outcome.exit_code(), 0);
    EXPECT_NE(outcome.stdout_text.find("Found 7 games."), std::string::npos);
    EXPECT_EQ(outcome.stderr_text, "");
    EXPECT_EQ(ReadFile(dirs[i] + "/CHEAT.FIX"), expected);
    EXPECT_EQ(ReadFile(dirs[i] + "/cheat.dat"), cheat);
  }
  EXPECT_TRUE(tree.TempFiles().empty());

  // The queries of one kind ran at the same time, and no two shared an
  // output.
  for (const char* option : {"-listfull", "-listclones"}) {
    SCOPED_TRACE(option);
    std::istringstream names(ReadFile(tree.root() + "/outputs" + option));
    std::set<std::string> distinct;
    int count = 0;
    for (std::string name; std::getline(names, name); ++count) distinct.insert(name);
    EXPECT_EQ(count, kRuns);
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kRuns));
  }
}

}  // namespace
}  // namespace lineward::testing
