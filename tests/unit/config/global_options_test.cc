// Accepted [GLOBAL] values and what they store.

#include "config/global_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_fixture.h"
#include "util/text.h"

namespace lineward::testing {
namespace {

// One line of [GLOBAL] that must be accepted, and the text expected for what it stored. The text
// may differ from the line: "$10" is stored as 16.
struct AcceptedCase {
  std::string note;
  int option;          // 1 to 14
  std::string line;    // in the option's place
  std::string stored;  // Stored of the option afterwards
};

// An empty class that gives these tests their own suite name on top of ConfigTest.
class GlobalOptionsTest : public ConfigTest {};

// The strings follow the order of the fourteen options. Some are not as written: MAMEPath has
// gained its final slash and FixTag a final blank, and "0," stands for no Ignore rule.
TEST_F(GlobalOptionsTest, GoodSectionStoresEveryOption) {
  EXPECT_EQ(
      StoredOptions(Read(Global() + kPar1)),
      (std::vector<std::string>{"[]", ":", ";", "100", mame_dir() + "/", "mame", "TRUE", "FALSE",
                                "M", "TRUE", "FALSE", "CHEAT.FIX", "#FIXME# ", "0,"}));
}

TEST_F(GlobalOptionsTest, AcceptedValuesAndWhatTheyStore) {
  const std::vector<AcceptedCase> cases = {
      // SectionMark, Separator, Comments.
      {"key in lower case", 1, "sectionmark=<>", "<>"},
      {"two equal marks, further = belong to the value", 1, "SectionMark===", "=="},
      {"blank separator", 2, "Separator= ", " "},
      {"! separator", 2, "Separator=!", "!"},
      {"code 127 separator", 2, "Separator=\x7F", "\x7F"},
      {"only the first character counts", 2, "Separator=;x", ";"},
      {"blank comment character", 3, "Comments= ", " "},
      {"! comment character", 3, "Comments=!", "!"},
      {"code 127 comment character", 3, "Comments=\x7F", "\x7F"},
      {"comment character with text after it", 3, "Comments=%abc", "%"},
      // MaxCheatByGame, by ParseInteger.
      {"minus one", 4, "MaxCheatByGame=-1", "-1"},
      {"leading blank", 4, "MaxCheatByGame= 5", "5"},
      {"hexadecimal", 4, "MaxCheatByGame=$10", "16"},
      {"zero", 4, "MaxCheatByGame=0", "0"},
      {"plus sign", 4, "MaxCheatByGame=+7", "7"},
      {"largest", 4, "MaxCheatByGame=2147483647", "2147483647"},
      // MAMEPath and MAMEExe.
      {"a path that ends with a slash keeps it", 5, "MAMEPath=" + mame_dir() + "/",
       mame_dir() + "//"},
      {"a subdirectory", 5, "MAMEPath=" + mame_dir() + "/sub/..", mame_dir() + "/sub/../"},
      {"an ELF file", 6, "MAMEExe=elfmame", "elfmame"},
      {"an MZ file", 6, "MAMEExe=mame.exe", "mame.exe"},
      {"several, in the order written", 6, "MAMEExe=mame;mame.exe;elfmame;mame",
       "mame;mame.exe;elfmame;mame"},
      // Linux names are not DOS 8.3 names: a name cut to 12 characters
      // would start another program, or none.
      {"a long name is kept whole", 6, "MAMEExe=averylongexecutable", "averylongexecutable"},
      // The booleans and FixCase.
      {"true in lower case", 7, "SectionMatch=true", "TRUE"},
      {"False in mixed case", 7, "SectionMatch=False", "FALSE"},
      {"SectionCase TRUE", 8, "SectionCase=TRUE", "TRUE"},
      {"FixCase upper", 9, "FixCase=upper", "U"},
      {"FixCase m", 9, "FixCase=m", "M"},
      {"FixCase Lower", 9, "FixCase=Lower", "L"},
      {"NoNeoGeo false", 10, "NoNeoGeo=false", "FALSE"},
      {"NeoGeo tRuE", 11, "NeoGeo=tRuE", "TRUE"},
      // FixName and FixTag.
      {"FixName stored in upper case", 12, "FixName=cheat.dat", "CHEAT.DAT"},
      {"FixName of the longest parts", 12, "FixName=12345678.123", "12345678.123"},
      {"FixName with hyphen and underscore", 12, "FixName=a-b_c.d-_", "A-B_C.D-_"},
      {"FixTag of six characters", 13, "FixTag=#FIXME", "#FIXME "},
      {"FixTag of ten characters", 13, "FixTag=#FIXMEFIX#", "#FIXMEFIX# "},
      {"FixTag with code 127", 13, "FixTag=#FIX\x7FME", "#FIX\x7FME "},
      // Ignore, against three STRING fields that take any value of up to 8
      // characters.
      {"field 0 is no rule, whatever the value", 14, "Ignore=0,anything at all!\t",
       "0,anything at all!\t"},
      {"field and value", 14, "Ignore=3,abc", "3,abc"},
      {"further commas belong to the value", 14, "Ignore=3,a,b", "3,a,b"},
      {"empty value", 14, "Ignore=3,", "3,"},
  };
  // Three fields, because some Ignore rows name field 3 and a rule has to fit a field that exists.
  // The other rows just need sections that are valid.
  const std::string fields =
      "[PAR 1]\nName=A\nType=STRING\nLen=8\n\n"
      "[PAR 2]\nName=B\nType=STRING\nLen=8\n\n"
      "[PAR 3]\nName=C\nType=STRING\nLen=8\n\n";
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.note);
    // Global puts the row's line in place of the one option and leaves the others good, so a
    // refusal can only come from the line under test.
    EXPECT_EQ(Stored(Read(Global(c.option, c.line) + fields), c.option), c.stored);
  }
}

TEST_F(GlobalOptionsTest, EmptyMamePathIsTheRootDirectory) {
  // The executable is then looked for from the root: name it by its path
  // from there.
  std::vector<std::string> lines = GlobalOptions();
  // The vector counts from 0 and the options from 1, so index 4 is option 5 and index 5 is option
  // 6.
  lines[4] = "MAMEPath=";
  // An empty MAMEPath is stored as "/", so the name must not begin with a slash itself: for
  // "/tmp/a" it is "tmp/a/mame", and the two together give the full path again.
  lines[5] = "MAMEExe=" + mame_dir().substr(1) + "/mame";
  // The header goes in after the two lines are replaced. Put in earlier, it would move each option
  // up by one, and index 4 would hold option 4.
  lines.insert(lines.begin(), "[GLOBAL]");
  // An empty last element, so that an empty line parts the section from the field section that
  // follows.
  lines.push_back("");
  const Configuration config = Read(Lines(lines) + kPar1);
  EXPECT_EQ(Stored(config, 5), "/");
  EXPECT_EQ(Stored(config, 6), mame_dir().substr(1) + "/mame");
}

// The parts of the [GLOBAL] check that need no file.

TEST(BadFileNameTest, NamePartDotExtension) {
  // Up to eight characters, one point and up to three more: "CHEATFIL.DAT" has eight before the
  // point and passes, "CHEATFILE.DAT" has nine and does not. Neither part may be empty, and a
  // colon or a blank is refused.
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

// The return value tells success and target holds the result, so a caller keeps its earlier value
// on failure. The target starts as true because a failure that stored false would otherwise go
// unseen.
TEST(ParseBooleanTest, FailureLeavesTargetAlone) {
  bool target = true;
  EXPECT_FALSE(ParseBoolean("yes", target));
  EXPECT_TRUE(target);
  EXPECT_TRUE(ParseBoolean("fAlSe", target));
  EXPECT_FALSE(target);
}

// Field and value belong together, so a refused rule must change neither. "12,x" is malformed
// because its field number has two digits; "3,x" then replaces both, which shows that the values
// kept before were not merely stuck.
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
