// Found while fuzzing the configuration: a MAMEExe that names a pipe or a
// device made the executable test wait forever in open() or read().

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/files.h"
#include "support/test_support.h"

namespace lineward {
namespace {

using testing::ScopedTempDir;

TEST(FilesRegressionTest, ReadFirstBytesNeverWaitsForAPipeOrADevice) {
  ScopedTempDir dir;
  const std::string fifo = dir.File("mame");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0700), 0);
  for (const std::string& path : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ReadFirstBytes(path, 2).has_value());
  }
}

TEST(FilesRegressionTest, ReadFirstBytesStillReadsARegularFile) {
  ScopedTempDir dir;
  testing::WriteFile(dir.File("mame"), "#!/bin/sh\n");
  EXPECT_EQ(ReadFirstBytes(dir.File("mame"), 2), "#!");
  EXPECT_EQ(ReadFirstBytes(dir.File("mame"), 0), "");
}

}  // namespace
}  // namespace lineward
