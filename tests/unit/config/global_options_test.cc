// Accepted [GLOBAL] values and what they store.

#include "config/global_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "util/text.h"

namespace lineward::testing {
namespace {

struct AcceptedCase {
  std::string note;
  int option;  // 1 to 14
  std::string line;
  std::function<void(const Configuration&)> check;
};

class GlobalOptionsTest : public ConfigTest {
 protected:
  void ExpectAccepted(const std::vector<AcceptedCase>& cases, const std::string& fields = kPar1) {
    for (const AcceptedCase& c : cases) {
      SCOPED_TRACE(c.note);
      c.check(Read(Global(c.option, c.line) + fields));
    }
  }
};

TEST_F(GlobalOptionsTest, GoodSectionStoresEveryOption) {
  const Configuration config = Read(Global() + kPar1);
  const Settings& s = config.settings;
  EXPECT_EQ(s.sectionOpen, '[');
  EXPECT_EQ(s.sectionClose, ']');
  EXPECT_EQ(s.separator, ':');
  EXPECT_EQ(s.commentChar, ';');
  EXPECT_EQ(s.maxCheatByGame, 100);
  EXPECT_EQ(s.mamePath, mame_dir() + "/");
  ASSERT_EQ(config.exeList.size(), 1u);
  EXPECT_EQ(config.exeList[0].name, "mame");
  EXPECT_TRUE(s.sectionMatch);
  EXPECT_FALSE(s.sectionCase);
  EXPECT_EQ(s.fixCase, 'M');
  EXPECT_TRUE(s.noNeoGeo);
  EXPECT_FALSE(s.neoGeo);
  EXPECT_EQ(s.fixName, "CHEAT.FIX");
  EXPECT_EQ(s.fixTag, "#FIXME# ");
  EXPECT_EQ(s.ignoreField, 0);
  EXPECT_EQ(s.ignoreValue, "");
}

TEST_F(GlobalOptionsTest, MarksAndCharacters) {
  ExpectAccepted({
      {"key in lower case", 1, "sectionmark=<>",
       [](const Configuration& c) {
         EXPECT_EQ(c.settings.sectionOpen, '<');
         EXPECT_EQ(c.settings.sectionClose, '>');
       }},
      {"two equal marks, further = belong to the value", 1, "SectionMark===",
       [](const Configuration& c) {
         EXPECT_EQ(c.settings.sectionOpen, '=');
         EXPECT_EQ(c.settings.sectionClose, '=');
       }},
      {"blank separator", 2,
       "Separator= ", [](const Configuration& c) { EXPECT_EQ(c.settings.separator, ' '); }},
      {"! separator", 2, "Separator=!",
       [](const Configuration& c) { EXPECT_EQ(c.settings.separator, '!'); }},
      {"code 127 separator", 2, "Separator=\x7F",
       [](const Configuration& c) { EXPECT_EQ(c.settings.separator, '\x7F'); }},
      {"only the first character counts", 2, "Separator=;x",
       [](const Configuration& c) { EXPECT_EQ(c.settings.separator, ';'); }},
      {"blank comment character", 3,
       "Comments= ", [](const Configuration& c) { EXPECT_EQ(c.settings.commentChar, ' '); }},
      {"! comment character", 3, "Comments=!",
       [](const Configuration& c) { EXPECT_EQ(c.settings.commentChar, '!'); }},
      {"code 127 comment character", 3, "Comments=\x7F",
       [](const Configuration& c) { EXPECT_EQ(c.settings.commentChar, '\x7F'); }},
      {"comment character with text after it", 3, "Comments=%abc",
       [](const Configuration& c) { EXPECT_EQ(c.settings.commentChar, '%'); }},
  });
}

TEST_F(GlobalOptionsTest, MaxCheatByGame) {
  const struct {
    const char* value;
    int32_t stored;
  } cases[] = {
      {"-1", -1}, {" 5", 5}, {"$10", 16}, {"0", 0}, {"+7", 7}, {"2147483647", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(
        Read(Global(4, std::string("MaxCheatByGame=") + c.value) + kPar1).settings.maxCheatByGame,
        c.stored);
  }
}

TEST_F(GlobalOptionsTest, MamePathAndExecutables) {
  const auto names = [](const Configuration& c) {
    std::vector<std::string> result;
    for (const ExeEntry& e : c.exeList) result.push_back(e.name);
    return result;
  };
  ExpectAccepted({
      {"an ELF file", 6, "MAMEExe=elfmame",
       [&](const Configuration& c) { EXPECT_EQ(names(c), std::vector<std::string>{"elfmame"}); }},
      {"an MZ file", 6, "MAMEExe=mame.exe",
       [&](const Configuration& c) { EXPECT_EQ(names(c), std::vector<std::string>{"mame.exe"}); }},
      {"several, in the order written", 6, "MAMEExe=mame;mame.exe;elfmame;mame",
       [&](const Configuration& c) {
         EXPECT_EQ(names(c), (std::vector<std::string>{"mame", "mame.exe", "elfmame", "mame"}));
       }},
      // Linux names are not DOS 8.3 names: a name cut to 12 characters
      // would start another program, or none.
      {"a long name is kept whole", 6, "MAMEExe=averylongexecutable",
       [&](const Configuration& c) {
         EXPECT_EQ(names(c), std::vector<std::string>{"averylongexecutable"});
       }},
      {"a path that ends with a slash keeps it", 5, "MAMEPath=" + mame_dir() + "/",
       [&](const Configuration& c) { EXPECT_EQ(c.settings.mamePath, mame_dir() + "//"); }},
      {"a subdirectory", 5, "MAMEPath=" + mame_dir() + "/sub/..",
       [&](const Configuration& c) { EXPECT_EQ(c.settings.mamePath, mame_dir() + "/sub/../"); }},
  });
}

TEST_F(GlobalOptionsTest, EmptyMamePathIsTheRootDirectory) {
  // The executable is then looked for from the root: name it by its path
  // from there.
  std::vector<std::string> lines = GlobalOptions();
  lines[4] = "MAMEPath=";
  lines[5] = "MAMEExe=" + mame_dir().substr(1) + "/mame";
  lines.insert(lines.begin(), "[GLOBAL]");
  lines.push_back("");
  const Configuration config = Read(Lines(lines) + kPar1);
  EXPECT_EQ(config.settings.mamePath, "/");
  ASSERT_EQ(config.exeList.size(), 1u);
  EXPECT_EQ(config.exeList[0].name, mame_dir().substr(1) + "/mame");
}

TEST_F(GlobalOptionsTest, BooleansAndCase) {
  ExpectAccepted({
      {"true in lower case", 7, "SectionMatch=true",
       [](const Configuration& c) { EXPECT_TRUE(c.settings.sectionMatch); }},
      {"False in mixed case", 7, "SectionMatch=False",
       [](const Configuration& c) { EXPECT_FALSE(c.settings.sectionMatch); }},
      {"SectionCase TRUE", 8, "SectionCase=TRUE",
       [](const Configuration& c) { EXPECT_TRUE(c.settings.sectionCase); }},
      {"NoNeoGeo false", 10, "NoNeoGeo=false",
       [](const Configuration& c) { EXPECT_FALSE(c.settings.noNeoGeo); }},
      {"NeoGeo tRuE", 11, "NeoGeo=tRuE",
       [](const Configuration& c) { EXPECT_TRUE(c.settings.neoGeo); }},
      {"FixCase upper", 9, "FixCase=upper",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixCase, 'U'); }},
      {"FixCase m", 9, "FixCase=m",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixCase, 'M'); }},
      {"FixCase Lower", 9, "FixCase=Lower",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixCase, 'L'); }},
  });
}

TEST_F(GlobalOptionsTest, FixNameAndFixTag) {
  ExpectAccepted({
      {"stored in upper case", 12, "FixName=cheat.dat",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixName, "CHEAT.DAT"); }},
      {"longest parts", 12, "FixName=12345678.123",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixName, "12345678.123"); }},
      {"hyphen and underscore", 12, "FixName=a-b_c.d-_",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixName, "A-B_C.D-_"); }},
      {"six characters", 13, "FixTag=#FIXME",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixTag, "#FIXME "); }},
      {"ten characters", 13, "FixTag=#FIXMEFIX#",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixTag, "#FIXMEFIX# "); }},
      {"code 127", 13, "FixTag=#FIX\x7FME",
       [](const Configuration& c) { EXPECT_EQ(c.settings.fixTag, "#FIX\x7FME "); }},
  });
}

TEST_F(GlobalOptionsTest, Ignore) {
  // Three STRING fields that take any value of up to 8 characters.
  const std::string fields =
      "[PAR 1]\nName=A\nType=STRING\nLen=8\n\n"
      "[PAR 2]\nName=B\nType=STRING\nLen=8\n\n"
      "[PAR 3]\nName=C\nType=STRING\nLen=8\n\n";
  const auto rule = [](uint8_t field, const std::string& value) {
    return [field, value](const Configuration& c) {
      EXPECT_EQ(c.settings.ignoreField, field);
      EXPECT_EQ(c.settings.ignoreValue, value);
    };
  };
  ExpectAccepted(
      {
          {"field 0 is no rule, whatever the value", 14, "Ignore=0,anything at all!\t",
           rule(0, "anything at all!\t")},
          {"field and value", 14, "Ignore=3,abc", rule(3, "abc")},
          {"further commas belong to the value", 14, "Ignore=3,a,b", rule(3, "a,b")},
          {"empty value", 14, "Ignore=3,", rule(3, "")},
      },
      fields);
}

// The parts of the [GLOBAL] check that need no file.

TEST(BadFileNameTest, NamePartDotExtension) {
  const struct {
    const char* value;
    bool bad;
  } cases[] = {
      {"CHEAT.DAT", false}, {"C.D", false},          {"CHEATFIL.DAT", false},
      {"CHEAT", true},      {".DAT", true},          {"CHEAT.", true},
      {".", true},          {"CHEATFILE.DAT", true}, {"CHEAT.DATA", true},
      {"A.B.C", true},      {"C:CHEAT.DAT", true},   {"CHE AT.DAT", true},
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(BadFileName(c.value), c.bad);
  }
}

TEST(BadFixTagTest, SettingsCharactersAreRefused) {
  Settings settings;
  settings.sectionOpen = '<';
  settings.sectionClose = '>';
  settings.separator = '|';
  settings.commentChar = '#';
  const struct {
    const char* value;
    bool bad;
  } cases[] = {
      {"!FIXME", false}, {"!FIXMEFIX!", false}, {"[FIX]:;", false},
      {"!FIX!", true},   {"!FIXMEFIXME", true}, {"!FIX<ME", true},
      {"!FIX>ME", true}, {"!FIX|ME", true},     {"!FIX#ME", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(BadFixTag(c.value, settings), c.bad);
  }
}

TEST(ParseBooleanTest, FailureLeavesTargetAlone) {
  bool target = true;
  EXPECT_FALSE(ParseBoolean("yes", target));
  EXPECT_TRUE(target);
  EXPECT_TRUE(ParseBoolean("fAlSe", target));
  EXPECT_FALSE(target);
}

TEST(ParseIgnoreTest, MalformedValueStoresNothing) {
  Settings settings;
  settings.ignoreField = 2;
  settings.ignoreValue = "kept";
  EXPECT_FALSE(ParseIgnore("12,x", settings));
  EXPECT_EQ(settings.ignoreField, 2);
  EXPECT_EQ(settings.ignoreValue, "kept");
  EXPECT_TRUE(ParseIgnore("3,x", settings));
  EXPECT_EQ(settings.ignoreField, 3);
  EXPECT_EQ(settings.ignoreValue, "x");
}

}  // namespace
}  // namespace lineward::testing
