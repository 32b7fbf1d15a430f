#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "util/fatal_error.h"

namespace lineward {
namespace {

TEST(IniSectionNameTest, TextBetweenTheBracketsWithoutOuterBlanks) {
  const struct {
    const char* line;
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

TEST(ReadOptionTest, LeavesTheValue) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"Key=value", "value"},
      {"KEY=", ""},
      {"kEy= a = b ", " a = b "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    ReadOption("Key", line, "S");
    EXPECT_EQ(line, c.value);
  }
}

TEST(ReadOptionTest, WrongKeyNamesTheKeyFoundInUpperCase) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"Other=1", "Bad or misplaced option (OTHER) in section [SEC]"},
      {"Key =1", "Bad or misplaced option (KEY ) in section [SEC]"},
      {" Key=1", "Bad or misplaced option ( KEY) in section [SEC]"},
      {"Key", "Bad or misplaced option () in section [SEC]"},
      {"", "Bad or misplaced option () in section [SEC]"},
      {"=Key", "Bad or misplaced option () in section [SEC]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    try {
      ReadOption("Key", line, "SEC");
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

}  // namespace
}  // namespace lineward
