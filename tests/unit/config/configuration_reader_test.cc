// The section loop, and reading the file by name.

#include "config/configuration_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_fixture.h"
#include "util/fatal_error.h"

namespace lineward::testing {
namespace {

class ConfigurationReaderTest : public ConfigTest {
 protected:
  // The message of the FatalError that reading the file `path` throws.
  std::string FileFault(const std::string& path) {
    try {
      ReadConfiguration(path);
    } catch (const FatalError& error) {
      return error.message();
    }
    return "(no error)";
  }
};

TEST_F(ConfigurationReaderTest, FileThatCannotBeOpened) {
  EXPECT_EQ(FileFault(mame_dir() + "/missing.ini"), "Could not find INI file.");
  EXPECT_EQ(FileFault(mame_dir() + "/sub"), "Could not find INI file.");
  EXPECT_EQ(FileFault(""), "Could not find INI file.");
}

// The hint says which file could not be opened, and why.
TEST_F(ConfigurationReaderTest, FileThatCannotBeOpenedIsNamedInTheHint) {
  const struct {
    std::string path;
    std::string hint;
  } cases[] = {
      {mame_dir() + "/missing.ini", mame_dir() + "/missing.ini: No such file or directory"},
      {mame_dir() + "/sub", mame_dir() + "/sub: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadConfiguration(c.path);
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.hints(), std::vector<std::string>{c.hint});
    }
  }
}

TEST_F(ConfigurationReaderTest, ReadsADosFileByName) {
  std::string dos;
  for (char c : Global() + kPar1) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  WriteFile(dir_.File("lineward.ini"), dos +
                                           "\x1A"
                                           "[PAR 2]\r\n");
  const Configuration config = ReadConfiguration(dir_.File("lineward.ini"));
  EXPECT_EQ(config.settings.fixTag, "#FIXME# ");
  EXPECT_EQ(config.fieldCount, 1);  // nothing after the Ctrl-Z is read
  EXPECT_EQ(config.fieldDefs[1].Name, "Game");
}

// A UTF-8 byte order mark before the first line is no part of it: the
// [GLOBAL] header right after it still opens the section.
TEST_F(ConfigurationReaderTest, ByteOrderMarkAtTheStartIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  EXPECT_EQ(Read(mark + Global() + kPar1).settings.fixName, "CHEAT.FIX");
  // Only at the very start: elsewhere it is text like any other.
  EXPECT_EQ(Fault(Global() + mark + kPar1), "No parameter section is present.");
}

TEST_F(ConfigurationReaderTest, GlobalHeaderSpellings) {
  const char* const headers[] = {"[global]", "[ GLOBAL ]", "[GLOBAL] remarks here", "[Global]]"};
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    std::string ini = Global() + kPar1;
    ini.replace(0, ini.find('\n'), header);
    EXPECT_EQ(Read(ini).settings.fixName, "CHEAT.FIX");
  }
}

TEST_F(ConfigurationReaderTest, HeaderWithLeadingBlankIsSkipped) {
  // The options under it are skipped as well, like any other text.
  const Configuration config = Read(" " + Global() + kPar1);
  EXPECT_EQ(config.settings.separator, 0);
  EXPECT_TRUE(config.exeList.empty());
}

TEST_F(ConfigurationReaderTest, LinesOutsideSectionsAreSkipped) {
  const Configuration config =
      Read("text before any section\n; a remark\n\n" + Global() +
           "text after the section\n; [PAR 9] in a remark\n  [PAR 7] with a blank\n" + kPar1 +
           "trailing text\n");
  EXPECT_EQ(config.settings.separator, ':');
  EXPECT_EQ(config.fieldCount, 1);
}

TEST_F(ConfigurationReaderTest, FileMayEndRightAfterIgnore) {
  std::string global = Global();
  global.pop_back();  // the closing empty line
  EXPECT_EQ(Read(kPar1 + global).settings.fixName, "CHEAT.FIX");
}

TEST_F(ConfigurationReaderTest, WithoutGlobalEverySettingKeepsItsZeroValue) {
  const Configuration config = Read(kPar1);
  const std::string nul(1, '\0');  // a character of code 0
  EXPECT_EQ(StoredOptions(config),
            (std::vector<std::string>{nul + nul, nul, nul, "0", "", "", "FALSE", "FALSE", nul,
                                      "FALSE", "FALSE", "", "", "0,"}));
  EXPECT_EQ(config.fieldCount, 1);
}

TEST_F(ConfigurationReaderTest, SecondGlobalSectionSetsEverythingAgain) {
  std::string second = Global(6, "MAMEExe=elfmame;mame.exe");
  second.replace(second.find("FixName=CHEAT.FIX"), 17, "FixName=other.out");
  const Configuration config = Read(Global() + kPar1 + second);
  EXPECT_EQ(Stored(config, 12), "OTHER.OUT");
  EXPECT_EQ(Stored(config, 6), "elfmame;mame.exe");
}

TEST_F(ConfigurationReaderTest, LongLinesAreReadWhole) {
  const std::string name(3000, 'n');
  const Configuration config = Read("[PAR 1]\nName=" + name + "\nType=STRING\nLen=300\n");
  EXPECT_EQ(config.fieldDefs[1].Name, name);
  EXPECT_EQ(config.fieldDefs[1].Len, 300u);
}

}  // namespace
}  // namespace lineward::testing
