/*
 * Checks the name built from a tick count, written as eight upper-case hexadecimal digits plus
 * ".TMP", and an optional directory joined to it by a slash.
 */
#include "util/temp_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lineward {
namespace {

struct NameCase {
  const char* what;
  uint32_t ticks;
  // nullopt and an empty string must give the same bare name; a slash put before it would point
  // into the root directory.
  std::optional<std::string> temp;
  std::string name;
};

TEST(TempFilesTest, MakeTempFileNameJoinsDirectoryAndTicks) {
  const NameCase cases[] = {
      {"no TEMP: current directory", 0x0012ABCD, std::nullopt, "0012ABCD.TMP"},
      {"empty TEMP: current directory", 0x0012ABCD, "", "0012ABCD.TMP"},
      {"TEMP gets one separator", 0x0012ABCD, "/tmp", "/tmp/0012ABCD.TMP"},
      {"TEMP ending in a separator gets another", 0x0012ABCD, "/tmp/", "/tmp//0012ABCD.TMP"},
      {"relative TEMP", 1, "work", "work/00000001.TMP"},
      {"tick count 0", 0, std::nullopt, "00000000.TMP"},
      {"small words keep their zeros, letters upper case", 0x000F00AB, std::nullopt,
       "000F00AB.TMP"},
      {"largest tick count", 0xFFFFFFFF, std::nullopt, "FFFFFFFF.TMP"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MakeTempFileName(c.ticks, c.temp), c.name);
  }
}

TEST(TempFilesTest, MakeTempFileNameDoesNotCutALongDirectory) {
  // All 300 characters must come back, followed by the 13 of "/00000000.TMP", so 313 in all.
  const std::string temp(300, 'd');
  EXPECT_EQ(MakeTempFileName(0, temp), temp + "/00000000.TMP");
}

}  // namespace
}  // namespace lineward
