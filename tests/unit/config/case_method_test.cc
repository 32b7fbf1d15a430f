/*
 * Checks the rule that decides the letter case of descriptions. With sectionCase off the text is
 * upper-cased and fixCase is ignored; with it on, fixCase chooses lower, upper or unchanged, and
 * any other value is fatal. ApplyCaseMethod converts in place, while SameUnderCaseMethod folds its
 * first argument and compares it with a second that is already converted.
 */
#include "config/case_method.h"

#include <gtest/gtest.h>

#include <string>

#include "util/fatal_error.h"

namespace lineward {
namespace {

TEST(CaseMethodTest, SectionCaseAndFixCaseSetTheCase) {
  const struct {
    const char* what;
    bool section_case;
    char fix_case;
    std::string result;
  } cases[] = {
      {"SectionCase off: upper, whatever FixCase", false, 'L', "PAC-MAN (MIDWAY) \xE9"},
      {"SectionCase off: FixCase not even looked at", false, 'X', "PAC-MAN (MIDWAY) \xE9"},
      {"L: lower", true, 'L', "pac-man (midway) \xE9"},
      {"U: upper", true, 'U', "PAC-MAN (MIDWAY) \xE9"},
      {"M: as written", true, 'M', "Pac-Man (Midway) \xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings settings;
    settings.sectionCase = c.section_case;
    settings.fixCase = c.fix_case;
    // Only the ASCII letters change.
    std::string description = "Pac-Man (Midway) \xE9";
    ApplyCaseMethod(description, settings);
    EXPECT_EQ(description, c.result);
    // The comparison follows the same rule, and only it.
    EXPECT_TRUE(SameUnderCaseMethod("Pac-Man (Midway) \xE9", c.result, settings));
    EXPECT_FALSE(SameUnderCaseMethod("Pac-Man (Midway) \xE9", c.result + " ", settings));
    // \xC9 and \xE9 are upper and lower case of one letter in Latin-1, but the rule folds ASCII
    // only, so they differ.
    EXPECT_FALSE(SameUnderCaseMethod("Pac-Man (Midway) \xC9", c.result, settings));
  }
}

TEST(CaseMethodTest, SameUnderCaseMethodOnlyFoldsWhatTheRuleFolds) {
  Settings settings;
  settings.sectionCase = true;
  settings.fixCase = 'M';
  EXPECT_FALSE(SameUnderCaseMethod("pac-man", "PAC-MAN", settings)) << "M keeps the case";
  settings.fixCase = 'L';
  EXPECT_TRUE(SameUnderCaseMethod("PAC-MAN", "pac-man", settings));
  EXPECT_FALSE(SameUnderCaseMethod("pac-man", "PAC-MAN", settings)) << "only the text is folded";
}

TEST(CaseMethodTest, AnotherFixCaseUnderSectionCaseIsFatal) {
  Settings settings;
  settings.sectionCase = true;
  // The lower-case 'l' is here because the method letter itself is case-sensitive.
  for (const char fix_case : {'\0', 'l', 'X'}) {
    SCOPED_TRACE(static_cast<int>(fix_case));
    settings.fixCase = fix_case;
    std::string description = "Pac-Man";
    try {
      ApplyCaseMethod(description, settings);
      ADD_FAILURE() << "no FatalError";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), "Unhandled case method.");
    }
    // The two texts are equal, so the method must be checked before any shortcut for equal
    // strings.
    EXPECT_THROW(SameUnderCaseMethod("Pac-Man", "Pac-Man", settings), FatalError);
  }
}

}  // namespace
}  // namespace lineward
