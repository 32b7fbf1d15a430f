#include "config/exe_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/test_support.h"

namespace lineward {
namespace {

// The probe tests the very file that will be started, however long its path.
TEST(ExeListTest, LongPathIsProbedWhole) {
  testing::ScopedTempDir dir;
  std::string mame_path = dir.path();
  while (mame_path.size() < 200) {
    mame_path += "/" + std::string(40, 'd');
    ASSERT_EQ(mkdir(mame_path.c_str(), 0755), 0);
  }
  mame_path += "/";
  const std::string name(100, 'm');
  testing::WriteScript(mame_path + name, "#!/bin/sh\n");
  ASSERT_GT(mame_path.size() + name.size(), 255u);

  EXPECT_FALSE(NotExecutable(mame_path, name));
  std::vector<ExeEntry> exe_list;
  ParseExeList(name, mame_path, exe_list);
  ASSERT_EQ(exe_list.size(), 1u);
  EXPECT_EQ(exe_list[0].name, name);
}

}  // namespace
}  // namespace lineward
