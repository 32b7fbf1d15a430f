// The hint of a configuration fault says what the option accepts and shows
// the value as it was found, blanks and invisible characters included: the
// screen's short text ("SectionMatch must be a valid boolean.") cannot say
// that "TRUE " fails for its trailing blank.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config_fixture.h"

namespace lineward::testing {
namespace {

// One row of a hint table. A fault can carry several hints, and the row names just one of them.
struct HintCase {
  std::string note;
  // A whole configuration text that must fail; one that reads without a fault has no hints, so its
  // row fails too.
  std::string ini;
  std::string hint;  // one of the hints, whole
};

// Uses the fixture's Hints where the fault tests use Fault, so the two sets of tables can change
// apart from each other.
class ConfigurationHintsTest : public ConfigTest {
 protected:
  // Looks for the expected hint anywhere in the list, so neither the order of the hints nor
  // further ones matter. The hint itself must match in full.
  void ExpectHints(const std::vector<HintCase>& cases) {
    for (const HintCase& c : cases) {
      SCOPED_TRACE(c.note);
      const std::vector<std::string> hints = Hints(c.ini);
      // Gathers the hints that did come, so that a failing row prints them; otherwise the output
      // would only say that the search reached the end.
      std::string all;
      for (const std::string& hint : hints) all += hint + "\n";
      // The text after << is used only on failure. An empty list ends up here as well, with
      // nothing printed after "the hints are:".
      EXPECT_NE(std::find(hints.begin(), hints.end(), c.hint), hints.end()) << "the hints are:\n"
                                                                            << all;
    }
  }
};

// Each hint has a fixed part, what the option accepts, then "found" with the value in quotes, and
// at times a last clause giving the exact cause. That clause is what sets the FixName and FixTag
// rows apart, since their fixed parts are equal.
TEST_F(ConfigurationHintsTest, GlobalOptionSaysWhatItAcceptsAndWhatItFound) {
  // A doubled backslash in an expected text stands for one that is printed: the tab in NoNeoGeo
  // must appear as the four characters \x09, not as a tab. In the last row the final "\n" of
  // Global(0), its closing empty line, is cut off and a line of two blanks takes its place; the
  // field section after it is not reached.
  ExpectHints({
      {"a boolean with a trailing blank", Global(7, "SectionMatch=TRUE ") + kPar1,
       "SectionMatch takes TRUE or FALSE, in any case, and nothing else; found \"TRUE \" "
       "(a blank at its end)"},
      {"a boolean with a tab", Global(10, "NoNeoGeo=\tTRUE") + kPar1,
       "NoNeoGeo takes TRUE or FALSE, in any case, and nothing else; found \"\\x09TRUE\""},
      {"a FixName longer than 8.3", Global(12, "FixName=cheat-fixed.dat") + kPar1,
       "FixName takes a file name of the current directory in the 8.3 form: 1 to 8 letters, "
       "digits, \"-\" or \"_\", a \".\", then 1 to 3 of them (as CHEAT.FIX); found "
       "\"cheat-fixed.dat\"; the part before the \".\" has 11 characters"},
      {"a FixName with a folder", Global(12, "FixName=out/CHEAT.FIX") + kPar1,
       "FixName takes a file name of the current directory in the 8.3 form: 1 to 8 letters, "
       "digits, \"-\" or \"_\", a \".\", then 1 to 3 of them (as CHEAT.FIX); found "
       "\"out/CHEAT.FIX\"; the character \"/\" is not allowed"},
      {"a FixName without extension", Global(12, "FixName=CHEAT") + kPar1,
       "FixName takes a file name of the current directory in the 8.3 form: 1 to 8 letters, "
       "digits, \"-\" or \"_\", a \".\", then 1 to 3 of them (as CHEAT.FIX); found \"CHEAT\"; it "
       "has no \".\" and extension"},
      {"one section mark", Global(1, "SectionMark=[") + kPar1,
       "SectionMark takes exactly two characters, the marks that open and close a section "
       "header's description (they may be equal); found \"[\"; 1 character"},
      {"a separator that is a letter", Global(2, "Separator=A") + kPar1,
       "Separator takes one character of codes 32 to 127 that is no letter, digit, \"-\" or "
       "\"_\" (only the first counts); found \"A\""},
      {"a comment character of code 128", Global(3, "Comments=\x80") + kPar1,
       "Comments takes one character of codes 32 to 127 that is no letter, digit, \"-\" or "
       "\"_\" (only the first counts); found \"\\x80\""},
      {"a number with a blank after it", Global(4, "MaxCheatByGame=5 ") + kPar1,
       "MaxCheatByGame takes a whole number from -2147483648 to 2147483647, in decimal or in "
       "hexadecimal after \"$\", blanks only before it (a negative number: no limit); found "
       "\"5 \" (a blank at its end)"},
      {"a case method of its own", Global(9, "FixCase=x") + kPar1,
       "FixCase takes L (lower case), M (as written) or U (upper case), in any case; only the "
       "first character counts; found \"x\""},
      {"a FixTag with a blank", Global(13, "FixTag=#FIX ME#") + kPar1,
       "FixTag takes 6 to 10 characters of codes 33 to 127 (no blank), none of them a section "
       "mark, the separator or the comment character (\"[\", \"]\", \":\", \";\"); found "
       "\"#FIX ME#\"; \" \" (only a blank) is not allowed"},
      {"a FixTag with the separator", Global(13, "FixTag=#FIX:ME#") + kPar1,
       "FixTag takes 6 to 10 characters of codes 33 to 127 (no blank), none of them a section "
       "mark, the separator or the comment character (\"[\", \"]\", \":\", \";\"); found "
       "\"#FIX:ME#\"; \":\" is the separator"},
      {"a FixTag too short", Global(13, "FixTag=#FIX#") + kPar1,
       "FixTag takes 6 to 10 characters of codes 33 to 127 (no blank), none of them a section "
       "mark, the separator or the comment character (\"[\", \"]\", \":\", \";\"); found "
       "\"#FIX#\"; it has 5 characters"},
      {"an Ignore without its comma", Global(14, "Ignore=12,x") + kPar1,
       "Ignore takes the field's number in one character (0: no rule), a comma, and the value "
       "that makes a cheat ignored (as 3,abc); found \"12,x\""},
      {"an executable that is not one", Global(6, "MAMEExe=mame;zm") + kPar1,
       "MAMEExe takes the names of one or more programs, or game list files ending in .xml or "
       ".dat, in MAMEPath, separated by \";\" with nothing else between them; found "
       "\"mame;zm\"; the name \"zm\" fails"},
      {"a line of blanks after Ignore", Global(0).substr(0, Global(0).size() - 1) + "  \n" + kPar1,
       "[GLOBAL] ends with an empty line (or the end of the file) right after its fourteenth "
       "option, Ignore; found \"  \" (only 2 blanks)"},
  });
}

// The screen message names the key that was found, while this hint also names the one that was
// due. It shows the found key as written, "Separator" and not SEPARATOR, so a blank before "=" can
// be seen in the quotes.
TEST_F(ConfigurationHintsTest, MisplacedOptionNamesTheKeyExpected) {
  // What follows "found" has three forms: a key in quotes, an empty line, or a line without "=".
  // The last row fails inside [PAR 1], so its hint names that section and its first option, Name,
  // in place of those of [GLOBAL].
  ExpectHints({
      {"options out of order", Global(1, "Separator=;") + kPar1,
       "this line must be the option SectionMark=..., the next of [GLOBAL] in its fixed order, "
       "with no other line before it (keys in any case, no blank before \"=\"); found the key "
       "\"Separator\""},
      {"a blank before =", Global(2, "Separator =;") + kPar1,
       "this line must be the option Separator=..., the next of [GLOBAL] in its fixed order, "
       "with no other line before it (keys in any case, no blank before \"=\"); found the key "
       "\"Separator \" (a blank at its end)"},
      {"an empty line inside the section", Lines({"[GLOBAL]", ""}) + kPar1,
       "this line must be the option SectionMark=..., the next of [GLOBAL] in its fixed order, "
       "with no other line before it (keys in any case, no blank before \"=\"); found an empty "
       "line"},
      {"a remark inside a field section", Global() + "[PAR 1]\n; the name\nName=Game\n",
       "this line must be the option Name=..., the next of [PAR 1] in its fixed order, with no "
       "other line before it (keys in any case, no blank before \"=\"); found a line without "
       "\"=\""},
  });
}

// Does the same for the field sections, whose options have hints of their own, and for section
// headers, where the hint works out which section should come next.
TEST_F(ConfigurationHintsTest, FieldSectionSaysWhatItAcceptsAndWhatItFound) {
  // Stops after Name, so the line that each row adds first is read as Type. The rows about headers
  // start from Global() alone, because `head` has already opened [PAR 1].
  const std::string head = Global() + "[PAR 1]\nName=Game\n";
  // The rows for Len and Alpha first give a good Type, and a good Len where needed, to get as far
  // as the option they test. In both header rows no field section has been accepted yet, so the
  // next one is still [PAR 1].
  ExpectHints({
      {"a type with a blank", head + "Type=INT \nLen=8\n",
       "Type takes STRING, INT or HEXA, in any case, and nothing else; found \"INT \" (a blank "
       "at its end)"},
      {"a length that is no number", head + "Type=INT\nLen=eight\n",
       "Len takes a whole number, the most characters the field may hold, in decimal or in "
       "hexadecimal after \"$\", blanks only before it; found \"eight\""},
      {"an Alpha that is no boolean", head + "Type=INT\nLen=8\nAlpha=yes\n",
       "Alpha takes TRUE or FALSE, in any case, and nothing else (or an empty line in its "
       "place); found \"yes\""},
      {"a section out of order", Global() + "[PAR 2]\nName=Game\n",
       "a section other than [GLOBAL] is [PAR 1] to [PAR 9] (\"PAR\", one blank, the field's "
       "number), each once and in order, so the next one here is [PAR 1]; found the name "
       "\"PAR 2\""},
      {"a section with two blanks", Global() + "[PAR  1]\nName=Game\n",
       "a section other than [GLOBAL] is [PAR 1] to [PAR 9] (\"PAR\", one blank, the field's "
       "number), each once and in order, so the next one here is [PAR 1]; found the name "
       "\"PAR  1\""},
  });
}

// These hints are built from the fields that the file itself defines: the number of sections, and
// the Name, Len and Type of the field that the rule points to.
TEST_F(ConfigurationHintsTest, IgnoreRuleSaysWhichFieldRefusesTheValue) {
  // Two fields with different limits: the first is alphanumeric with up to 8 characters, the
  // second an integer with up to 2. Field 3 is therefore the first one that does not exist, and
  // the hint gives the range as 1 to 2.
  const std::string fields =
      "[PAR 1]\nName=Game\nType=STRING\nLen=8\nAlpha=TRUE\nOption=FALSE\n"
      "[PAR 2]\nName=Count\nType=INT\nLen=2\n";
  // "123" is a good integer but one character over the Len of field 2, so the hint is about
  // length. "1A" fits in two characters and fails only as an integer. The tab row names no field,
  // since the allowed codes are the same whatever the field.
  ExpectHints({
      {"a field that is not defined", Global(14, "Ignore=3,x") + fields,
       "Ignore names a field by its [PAR n] section, 1 to 2 in this file (0: no rule); found the "
       "field character \"3\""},
      {"a value longer than the field", Global(14, "Ignore=2,123") + fields,
       "field 2 (Name \"Count\") holds at most 2 characters (its Len); found \"123\", 3 "
       "characters"},
      {"a value that is no integer", Global(14, "Ignore=2,1A") + fields,
       "field 2 (Name \"Count\") is of Type INT: a whole number, in decimal or in hexadecimal "
       "after \"$\"; found \"1A\""},
      {"a value that is not alphanumeric", Global(14, "Ignore=1,a.b") + fields,
       "field 1 (Name \"Game\") is Alpha: letters, digits, \"-\" and \"_\" only; found \"a.b\""},
      {"a value with a tab", Global(14, "Ignore=1,a\tb") + fields,
       "a value to ignore holds characters of codes 32 to 127 only; found \"a\\x09b\""},
  });
}

}  // namespace
}  // namespace lineward::testing
