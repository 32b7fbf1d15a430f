// The example configurations that the project ships read without a fault
// and say what their comments say.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/configuration_reader.h"
#include "support/test_support.h"

namespace lineward {
namespace {

const std::string kExamples = LINEWARD_SOURCE_DIR "/examples";

TEST(ExampleConfigurationsTest, InstalledMame) {
  if (access("/usr/games/mame", X_OK) != 0) GTEST_SKIP() << "no MAME in /usr/games";
  const Configuration config = ReadConfiguration(kExamples + "/installed-mame/lineward.ini");
  const Settings& settings = config.settings;
  EXPECT_EQ(settings.mamePath, "/usr/games/");
  ASSERT_EQ(config.exeList.size(), 1u);
  EXPECT_EQ(config.exeList.front().name, "mame");
  EXPECT_LT(settings.maxCheatByGame, 0);  // no limit
  EXPECT_TRUE(settings.noNeoGeo);         // every game wanted
  EXPECT_TRUE(settings.neoGeo);
  EXPECT_EQ(settings.fixName, "CHEAT.FIX");
  EXPECT_EQ(config.fieldCount, 7);
  EXPECT_EQ(config.fieldDefs[1].Len, 32u);  // the longest of a current MAME's names
}

// The bundled example finds its stand-in MAME at ../mame, from the
// directory the example runs in.
TEST(ExampleConfigurationsTest, BundledStandIn) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(kExamples + "/mame");
  const Configuration config = ReadConfiguration(kExamples + "/lineward.ini");
  std::filesystem::current_path(here);
  EXPECT_EQ(config.settings.mamePath, "../mame/");
  EXPECT_EQ(config.settings.maxCheatByGame, 4);
  EXPECT_EQ(config.fieldCount, 7);
}

// The configuration for a libretro core's DAT reads once its MAMEPath names
// the folder that holds the DAT (here a copy of a fixture under that name).
TEST(ExampleConfigurationsTest, LibretroCore) {
  testing::ScopedTempDir dir;
  const std::string metadata = dir.File("metadata");
  std::filesystem::create_directory(metadata);
  std::filesystem::copy_file(LINEWARD_SOURCE_DIR "/tests/fixtures/game-lists/listxml-game.xml",
                             metadata + "/mame2003-plus.xml");
  std::string ini = testing::ReadFile(kExamples + "/libretro-core/lineward.ini");
  const std::string path_line = "MAMEPath=/home/you/mame2003-plus-libretro/metadata\n";
  ASSERT_NE(ini.find(path_line), std::string::npos);
  ini.replace(ini.find(path_line), path_line.size(), "MAMEPath=" + metadata + "\n");
  testing::WriteFile(dir.File("lineward.ini"), ini);

  const Configuration config = ReadConfiguration(dir.File("lineward.ini"));
  ASSERT_EQ(config.exeList.size(), 1u);
  EXPECT_EQ(config.exeList.front().name, "mame2003-plus.xml");
  EXPECT_EQ(config.settings.mamePath, metadata + "/");
  EXPECT_TRUE(config.settings.noNeoGeo);
  EXPECT_TRUE(config.settings.neoGeo);
  EXPECT_EQ(config.fieldCount, 7);
}

}  // namespace
}  // namespace lineward
