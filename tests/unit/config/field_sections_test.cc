// Accepted [PAR n] sections and Ignore rules, and what they store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_fixture.h"

namespace lineward::testing {
namespace {

// An empty class gives these tests a suite name of their own while they keep the helpers of
// ConfigTest.
class FieldSectionsTest : public ConfigTest {};

// Case, blanks inside the brackets and text after "]" do not matter. In "[Par 1]x=y" the rest of
// the line is not taken for a setting, so Name is still found on the line below.
TEST_F(FieldSectionsTest, HeaderSpellings) {
  const char* const headers[] = {
      "[PAR 1]",
      "[par 1]",
      "[ PAR 1 ]",
      "[PAR 1] text after the bracket",
      "[Par 1]x=y",
      // No "]": the name runs to the line's end, blanks at its end dropped.
      "[PAR 1",
      "[ PAR 1   ",
  };
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    const Configuration config = Read(std::string(header) + "\nName=Game\nType=INT\nLen=5\n");
    EXPECT_EQ(config.fieldCount, 1);
    EXPECT_EQ(config.fieldDefs[1].Type, kInt);
    EXPECT_EQ(config.fieldDefs[1].Len, 5);
  }
}

TEST_F(FieldSectionsTest, TypeAndLenValues) {
  const struct {
    const char* type;
    const char* len;
    uint8_t stored_type;
    // A length from 0 up is kept whole, so 256 stays 256, but a negative one is stored as its low
    // eight bits: -1 gives 255, -255 gives 1 and -2147483648 gives 0. A "$" starts a hexadecimal
    // number, so $100 is 256.
    uint32_t stored_len;
  } cases[] = {
      {"string", "8", kString, 8},      {"Int", "8", kInt, 8},
      {"HEXA", "8", kHexa, 8},          {"STRING", "300", kString, 300},
      {"STRING", "$FF", kString, 255},  {"STRING", "-1", kString, 255},
      {"STRING", "0", kString, 0},      {"STRING", " 12", kString, 12},
      {"STRING", "256", kString, 256},  {"STRING", "1024", kString, 1024},
      {"STRING", "$100", kString, 256}, {"STRING", "2147483647", kString, 2147483647},
      {"STRING", "-255", kString, 1},   {"STRING", "-2147483648", kString, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.len);
    const Configuration config =
        Read(std::string("[PAR 1]\nName=F\nType=") + c.type + "\nLen=" + c.len + "\n");
    EXPECT_EQ(config.fieldDefs[1].Type, c.stored_type);
    EXPECT_EQ(config.fieldDefs[1].Len, c.stored_len);
  }
}

// The name begins right after the first "=", so "NAME=a=b" gives "a=b". Blanks on both sides are
// kept, unlike those in a header, and an empty name is accepted.
TEST_F(FieldSectionsTest, NameIsTakenAsWritten) {
  const struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"Name=", ""},
      {"name=  Game Name  ", "  Game Name  "},
      {"NAME=a=b", "a=b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Configuration config = Read(std::string("[PAR 1]\n") + c.line + "\nType=STRING\nLen=8\n");
    EXPECT_EQ(config.fieldDefs[1].Name, c.name);
  }
}

// Alpha and Option may be left out and are then false. An empty line ends the section: head
// already ends its last line, so one more "\n" makes such a line, and the "Option=TRUE" after it
// no longer reaches the field.
TEST_F(FieldSectionsTest, OptionalAlphaAndOption) {
  const std::string head = "[PAR 1]\nName=F\nType=STRING\nLen=8\n";
  const struct {
    const char* note;
    std::string ini;
    bool alpha;
    bool option;
  } cases[] = {
      {"all five lines", head + "Alpha=TRUE\nOption=TRUE\n", true, true},
      {"booleans in any case", head + "alpha=true\noption=False\n", true, false},
      {"file ends after Len", head, false, false},
      {"empty line after Len; the Option line after it is skipped", head + "\nOption=TRUE\n", false,
       false},
      {"empty line after Alpha; the Option line after it is skipped",
       head + "Alpha=TRUE\n\nOption=TRUE\n", true, false},
      {"file ends after Alpha", head + "Alpha=TRUE\n", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const Configuration config = Read(c.ini);
    EXPECT_EQ(config.fieldCount, 1);
    EXPECT_EQ(config.fieldDefs[1].Alpha, c.alpha);
    EXPECT_EQ(config.fieldDefs[1].Option, c.option);
  }
}

// Option is the last line a section can have, so no empty line is needed to end it. The second
// field's name shows that its header was not swallowed by the first section.
TEST_F(FieldSectionsTest, FullSectionMayBeFollowedByTheNextHeaderAtOnce) {
  const Configuration config = Read(
      "[PAR 1]\nName=A\nType=STRING\nLen=8\nAlpha=FALSE\nOption=TRUE\n"
      "[PAR 2]\nName=B\nType=HEXA\nLen=4\n");
  EXPECT_EQ(config.fieldCount, 2);
  EXPECT_TRUE(config.fieldDefs[1].Option);
  EXPECT_EQ(config.fieldDefs[2].Name, "B");
}

// Nine sections fill entries 1 to 9. Entry 0 must stay without name and type, since field numbers
// are used directly as indexes.
TEST_F(FieldSectionsTest, NineSectionsNumberedFromOne) {
  std::string ini;
  for (int n = 1; n <= 9; ++n) {
    ini += "[PAR " + std::to_string(n) + "]\nName=F" + std::to_string(n) +
           "\nType=INT\nLen=" + std::to_string(n) + "\n\n";
  }
  const Configuration config = Read(ini);
  EXPECT_EQ(config.fieldCount, 9);
  EXPECT_EQ(config.fieldDefs[0].Name, "");
  EXPECT_EQ(config.fieldDefs[0].Type, kNoType);
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(config.fieldDefs[static_cast<std::size_t>(n)].Name, "F" + std::to_string(n));
    EXPECT_EQ(config.fieldDefs[static_cast<std::size_t>(n)].Len, n);
  }
}

// Field sections may stand on both sides of [GLOBAL]. The separator is checked as well, to show
// that the section in the middle was read and not skipped.
TEST_F(FieldSectionsTest, SectionsAroundTheGlobalSection) {
  const Configuration config = Read("[PAR 1]\nName=A\nType=STRING\nLen=8\n\n" + Global() +
                                    "[PAR 2]\nName=B\nType=STRING\nLen=8\n\n");
  EXPECT_EQ(config.fieldCount, 2);
  EXPECT_EQ(config.settings.separator, ':');
}

TEST_F(FieldSectionsTest, AcceptedIgnoreRules) {
  // Field 1: INT of 2; 2: HEXA of 4; 3: STRING of 3 that need not be
  // alphanumeric; 4: alphanumeric STRING of 8.
  const std::string fields =
      "[PAR 1]\nName=Count\nType=INT\nLen=2\n\n"
      "[PAR 2]\nName=Code\nType=HEXA\nLen=4\n\n"
      "[PAR 3]\nName=Text\nType=STRING\nLen=3\nAlpha=FALSE\nOption=FALSE\n"
      "[PAR 4]\nName=Word\nType=STRING\nLen=8\nAlpha=TRUE\n";
  // Values at the edges of what each type takes: "-5" and " 7" use both characters of the INT
  // field, "ffff" the four digits of the HEXA field. Code 127 passes where Alpha is FALSE, and
  // hyphen and underscore pass where it is TRUE. Both STRING fields accept an empty value.
  const char* const rules[] = {
      "1,12", "1,-5", "1, 7", "2,1A", "2,ffff", "3,", "3,a.b", "3,\x7F!~", "4,a-b_C9", "4,",
  };
  for (const char* rule : rules) {
    SCOPED_TRACE(rule);
    // The rule stands before the fields it names, so its value can be held against a field's type
    // and length only after the sections below have been read.
    const Configuration config = Read(Global(14, std::string("Ignore=") + rule) + fields);
    // Each rule begins with a one-digit field number, so subtracting '0' gives the expected field:
    // '3' becomes 3.
    EXPECT_EQ(config.settings.ignoreField, rule[0] - '0');
  }
}

// One field comes before [GLOBAL] and the other after it, and the rule names the later one.
// Checking the number against the fields known at the Ignore line would refuse it.
TEST_F(FieldSectionsTest, IgnoreMayNameASectionAfterTheGlobalSection) {
  const Configuration config =
      Read(kPar1 + Global(14, "Ignore=2,12") + "[PAR 2]\nName=N\nType=INT\nLen=2\n");
  EXPECT_EQ(config.settings.ignoreField, 2);
  EXPECT_EQ(config.settings.ignoreValue, "12");
}

}  // namespace
}  // namespace lineward::testing
