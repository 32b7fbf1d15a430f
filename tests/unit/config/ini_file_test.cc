/*
 * Table-driven checks of two INI helpers: IniSectionName returns the name found in a section line,
 * while ReadOption edits the line it is given in place or throws FatalError. Each row runs under a
 * trace of its input line, so a failure shows which text broke the rule.
 */
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "util/fatal_error.h"

namespace lineward {
namespace {

TEST(IniSectionNameTest, TextBetweenTheBracketsWithoutOuterBlanks) {
  const struct {
    const char* line;
    // The name ends at the first ], or at the end of the line when there is none, and blanks are
    // trimmed but a tab is not: "[A]B]" gives "A".
    const char* name;
  } cases[] = {
      {"[GLOBAL]", "GLOBAL"},
      {"[  PAR 1  ]", "PAR 1"},
      {"[PAR  1]", "PAR  1"},
      {"[A]B]", "A"},
      {"[X] remark [Y]", "X"},
      {"[]", ""},
      {"[   ]", ""},
      {"[", ""},
      {"[   ", ""},
      {"[NO CLOSE  ", "NO CLOSE"},
      {"[\tTAB]", "\tTAB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IniSectionName(c.line), c.name);
  }
}

// The right key leaves its value; any other names the key found, upper-cased.
TEST(ReadOptionTest, LeavesTheValueOrNamesTheKeyFound) {
  const struct {
    const char* line;
    // A line without = counts as having an empty key, so "Key" gives the same message as "=Key".
    const char* outcome;  // the value left, or "fault: " and the message
  } cases[] = {
      {"Key=value", "value"},
      {"KEY=", ""},
      {"kEy= a = b ", " a = b "},
      {"Other=1", "fault: Bad or misplaced option (OTHER) in section [SEC]"},
      {"Key =1", "fault: Bad or misplaced option (KEY ) in section [SEC]"},
      {" Key=1", "fault: Bad or misplaced option ( KEY) in section [SEC]"},
      {"Key", "fault: Bad or misplaced option () in section [SEC]"},
      {"", "fault: Bad or misplaced option () in section [SEC]"},
      {"=Key", "fault: Bad or misplaced option () in section [SEC]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // ReadOption changes its argument, so every row works on a fresh copy.
    std::string line = c.line;
    std::string outcome;
    try {
      ReadOption("Key", line, "SEC");
      outcome = line;
    } catch (const FatalError& error) {
      outcome = "fault: " + error.message();
    }
    EXPECT_EQ(outcome, c.outcome);
  }
}

}  // namespace
}  // namespace lineward
