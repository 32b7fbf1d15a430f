/*
 * Checks which configuration file name is chosen for an executable path and an optional
 * LINEWARD_INI value. A value that is set and not empty is returned unchanged, even when no such
 * file exists. Otherwise the name is built beside the executable, and the second test prepares
 * real files and folders because the answer depends on what is on disk.
 */
#include "config/configuration_file_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "support/test_support.h"

namespace lineward {
namespace {

TEST(ConfigurationFileNameTest, LinewardIniWinsWhenSetAndNotEmpty) {
  EXPECT_EQ(ConfigurationFileName("/opt/bin/lineward", std::string("/etc/lw.conf")),
            "/etc/lw.conf");
  EXPECT_EQ(ConfigurationFileName("", std::string("relative.ini")), "relative.ini");
}

TEST(ConfigurationFileNameTest, BesideTheExecutable) {
  testing::ScopedTempDir dir;
  const std::string d = dir.path();
  // Its point would be taken for an extension if the whole path were searched.
  ASSERT_EQ(mkdir((d + "/x.d").c_str(), 0755), 0);
  testing::WriteFile(d + "/found.ini", "");
  // Must not be chosen for "found.exe": the extension is dropped before ".ini" is added.
  testing::WriteFile(d + "/found.exe.ini", "");
  ASSERT_EQ(mkdir((d + "/folder.ini").c_str(), 0755), 0);
  const struct {
    const char* note;
    std::string executable;
    std::optional<std::string> lineward_ini;
    std::string expected;
  } cases[] = {
      {"lower-case file exists", d + "/found", std::nullopt, d + "/found.ini"},
      {"the extension is dropped", d + "/found.exe", std::nullopt, d + "/found.ini"},
      {"only the last extension", d + "/found.exe.bin", std::nullopt, d + "/found.exe.ini"},
      {"no .ini: the upper-case name", d + "/missing", std::nullopt, d + "/missing.INI"},
      {"a point in the directory is no extension", d + "/x.d/prog", std::nullopt,
       d + "/x.d/prog.INI"},
      {"a leading point starts the name", d + "/.hidden", std::nullopt, d + "/.hidden.INI"},
      {"a directory named .ini is not the file", d + "/folder", std::nullopt, d + "/folder.INI"},
      {"empty LINEWARD_INI counts as unset", d + "/found", std::string(), d + "/found.ini"},
      {"the system could not tell the path", "", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(ConfigurationFileName(c.executable, c.lineward_ini), c.expected);
  }
}

}  // namespace
}  // namespace lineward
