/*
 * Checks how a comment line is recognised as a section header, how the names in headers and cheat
 * lines are cut out, and how a header is held against the catalogue's description of its game. The
 * first tests depend only on the marks, the comment character and the separator; the last two add
 * the case rule. CheckSectionName works on the caller's string: a rejected header is replaced by
 * the text that was expected.
 */
#include "check/section_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/fatal_error.h"

namespace lineward {
namespace {

// Only the marks vary between tests. The case and match options keep their defaults here, so a
// test that depends on them must set them itself.
Settings HeaderSettings(char open = '[', char close = ']') {
  Settings settings;
  settings.commentChar = ';';
  settings.sectionOpen = open;
  settings.sectionClose = close;
  settings.separator = ':';
  return settings;
}

TEST(SectionHeaderTest, RecognisesHeadersAndTakesTheirNames) {
  struct Case {
    const char* what;
    std::string line;
    char open;
    char close;
    bool header;
    std::string name;  // when a header
  };
  // The name runs from the first opening mark to the last closing one, and only blanks are trimmed
  // from it, not tabs. In "; [Pac-Man] (1980) ]" the last mark is the final one, so the name is
  // "Pac-Man] (1980)". A closing mark need only exist somewhere in the line: with ';' as closing
  // mark, ";[Pac-Man" has its only one before the opening mark, and is still a header, with an
  // empty name. The row with a zero byte passes its length, 6, because the string would otherwise
  // end at that byte.
  const std::vector<Case> cases = {
      {"marks right after the comment character", ";[]", '[', ']', true, ""},
      {"plain header", ";[Pac-Man]", '[', ']', true, "Pac-Man"},
      {"blank before the opening mark", "; [Pac-Man]", '[', ']', true, "Pac-Man"},
      {"tab and blanks before the opening mark", ";\t  \t[Pac-Man]", '[', ']', true, "Pac-Man"},
      {"control character before the opening mark", std::string(";\x01\0[X]", 6), '[', ']', true,
       "X"},
      {"letter before the opening mark", ";x[Pac-Man]", '[', ']', false, ""},
      {"code above 127 before the opening mark", ";\x80[Pac-Man]", '[', ']', false, ""},
      {"no opening mark", "; Pac-Man]", '[', ']', false, ""},
      {"no closing mark", "; [Pac-Man", '[', ']', false, ""},
      {"blanks around the name dropped", ";[   Pac-Man  ]", '[', ']', true, "Pac-Man"},
      {"blanks inside the name kept", ";[Ms. Pac-Man]", '[', ']', true, "Ms. Pac-Man"},
      {"tabs around the name kept", ";[\tPac-Man \t]", '[', ']', true, "\tPac-Man \t"},
      {"only blanks between the marks", ";[    ]", '[', ']', true, ""},
      {"text after the last closing mark ignored", "; [Pac-Man] (1980)", '[', ']', true, "Pac-Man"},
      {"the name ends at the last closing mark", "; [Pac-Man] (1980) ]", '[', ']', true,
       "Pac-Man] (1980)"},
      {"second closing mark inside the name", ";[Pac]Man]", '[', ']', true, "Pac]Man"},
      {"second opening mark belongs to the name", ";[Pac[Man]", '[', ']', true, "Pac[Man"},
      {"MAME's own brackets", "; [ Mahjong Final Bunny [BET] (Japan) ]", '[', ']', true,
       "Mahjong Final Bunny [BET] (Japan)"},
      {"MAME's own brackets at the end", "; [ Pipi & Bibis / Whoopee (Japan) [bootleg ?] ] ", '[',
       ']', true, "Pipi & Bibis / Whoopee (Japan) [bootleg ?]"},
      {"same character for both marks", ";|Pac-Man|", '|', '|', true, "Pac-Man"},
      {"same character, three of them", "; | Pac | Man | x", '|', '|', true, "Pac | Man"},
      {"same character, only one", ";|Pac-Man", '|', '|', true, ""},
      {"opening mark is the comment character", "; just a comment ]", ';', ']', true,
       "just a comment"},
      {"opening mark is the comment character, no closing mark", "; just a comment", ';', ']',
       false, ""},
      {"closing mark is the comment character", ";[Pac-Man", '[', ';', true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Settings settings = HeaderSettings(c.open, c.close);
    EXPECT_EQ(IsSectionHeader(c.line, settings), c.header);
    // A name is asked for only once the line is known to be a header; the other rows leave theirs
    // empty.
    if (c.header) {
      // The view points into the row's own string, which is why the loop takes each row by
      // reference and the pointers below can be compared.
      const std::string_view name = SectionName(c.line, settings);
      EXPECT_EQ(name, c.name);
      // A part of the line, even when empty.
      EXPECT_GE(name.data(), c.line.data());
      EXPECT_LE(name.data() + name.size(), c.line.data() + c.line.size());
    }
  }
}

TEST(SectionHeaderTest, CheatGameNameIsTheLowerCasedFirstField) {
  struct Case {
    const char* what;
    std::string line;
    std::string game;
  };
  // The separator is ':', and the field before it is taken as it stands, blanks included. The byte
  // \xC9 stays although the "P" before it is lowered, since only ASCII letters are folded.
  const std::vector<Case> cases = {
      {"first field", "PacMan:1:00FF", "pacman"},
      {"no separator: the whole line", "PacMan 1 00FF", "pacman 1 00ff"},
      {"blanks before the separator stay", " PacMan :1", " pacman "},
      {"separator first: empty name", ":1:00FF", ""},
      {"only A-Z change", "Pac_\xC9-9:1", "pac_\xC9-9"},
  };
  const Settings settings = HeaderSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with other text so that anything left over from an earlier line would show, above all
    // in the row that expects an empty name.
    std::string reused = "something else entirely";
    CheatGameName(c.line, settings, reused);
    EXPECT_EQ(reused, c.game);
    // The same letters as the line's text, before they are lower-cased.
    EXPECT_EQ(CheatGameText(c.line, settings).size(), c.game.size());
  }
}

TEST(SectionHeaderTest, IsCheatOfGameAgreesWithCheatGameName) {
  const Settings settings = HeaderSettings();
  // Some lines catch folding done by setting the bit 0x20 without first checking for a letter:
  // that would turn '@' (0x40) into '`' (0x60), \xC9 into \xE9, and \x1a into 0x3A, the separator
  // ':' itself.
  const std::vector<std::string> lines = {
      "pacman:0:4E14", "PacMan:0:4E14", "pacman",   "PACMAN",       "pacmanx:0", "pacma:0",
      "pac:man:0",     ":pacman",       "",         " pacman:0",    "pacman :0", "Pac_\xC9-9:1",
      "pac_\xC9-9",    "pac_\xE9-9:1",  "pacman::", "PACMAN\x1a:0", "@acman:0",
  };
  // The empty game matches only a line whose first field is empty, such as ":pacman" or the empty
  // line. "pac" must match "pac:man:0" but not "pacman:0", so a shared beginning is not enough.
  const std::vector<std::string> games = {"pacman", "pac", "", "pac_\xC9-9", "pacmanx", "`acman"};
  for (const std::string& line : lines) {
    for (const std::string& game : games) {
      SCOPED_TRACE("line \"" + line + "\" game \"" + game + "\"");
      std::string name;
      CheatGameName(line, settings, name);
      // The expected answer comes from CheatGameName, so this shows only that the two agree; the
      // names themselves are pinned by the test before.
      EXPECT_EQ(IsCheatOfGame(line, game, settings), name == game);
    }
  }
}

// The catalogue stores each description already converted by the case rule;
// each row gives the stored form.
TEST(SectionHeaderTest, CheckSectionNameAppliesTheCaseRule) {
  struct Case {
    const char* what;
    bool match;
    bool section_case;
    char fix_case;
    std::string stored;  // the description of "pacman" in the catalogue
    std::string game;
    std::string header;
    bool accepted;
    // An accepted header keeps its own letters, even where case was ignored. A rejected one
    // becomes the stored description, or "Unrecognised game" when the catalogue lacks the game.
    std::string name_after;
  };
  const std::string mixed = "Pac-Man (Midway)";
  const std::string upper = "PAC-MAN (MIDWAY)";
  const std::string lower = "pac-man (midway)";
  // Parentheses matter: with braces this would be a string of two characters, code 100 and 'A'.
  const std::string hundred(100, 'A');
  // For an unknown game the header is folded and compared with "Unrecognised game" as written.
  // Upper-casing turns even that same text into "UNRECOGNISED GAME", which differs, so it fails;
  // under 'M' nothing is folded and it passes. The rows with 'A's show that the whole length
  // counts: 60 or 101 of them do not match 100.
  const std::vector<Case> cases = {
      {"SectionMatch off accepts any header", false, false, 'M', upper, "pacman", "Galaga", true,
       "Galaga"},
      {"SectionMatch off accepts an unknown game", false, true, 'M', upper, "nosuch", "Galaga",
       true, "Galaga"},
      {"SectionCase off: case is ignored", true, false, 'M', upper, "pacman", mixed, true, mixed},
      {"SectionCase off: other text fails", true, false, 'M', upper, "pacman", "Pac-Man", false,
       upper},
      {"L: case is ignored", true, true, 'L', lower, "pacman", "PAC-man (MIDway)", true,
       "PAC-man (MIDway)"},
      {"L: other text fails", true, true, 'L', lower, "pacman", "Puck-Man", false, lower},
      {"U: case is ignored", true, true, 'U', upper, "pacman", "pac-MAN (midway)", true,
       "pac-MAN (midway)"},
      {"M: exact text passes", true, true, 'M', mixed, "pacman", mixed, true, mixed},
      {"M: case counts", true, true, 'M', mixed, "pacman", upper, false, mixed},
      {"unknown game fails", true, false, 'M', upper, "nosuch", "Galaga", false,
       "Unrecognised game"},
      {"unknown game: SectionCase off upper-cases the header", true, false, 'M', upper, "nosuch",
       "Unrecognised game", false, "Unrecognised game"},
      {"unknown game: L lower-cases the header", true, true, 'L', lower, "nosuch",
       "Unrecognised game", false, "Unrecognised game"},
      {"unknown game: M passes the exact text", true, true, 'M', mixed, "nosuch",
       "Unrecognised game", true, "Unrecognised game"},
      {"game name is looked up exactly", true, false, 'M', upper, "pacman ", upper, false,
       "Unrecognised game"},
      {"a 100-character header passes whole", true, true, 'M', hundred, "pacman", hundred, true,
       hundred},
      {"a character more fails, corrected to the whole description", true, true, 'M', hundred,
       "pacman", hundred + "A", false, hundred},
      {"the same first 60 characters are not enough", true, false, 'M', hundred, "pacman",
       std::string(60, 'A'), false, hundred},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings settings = HeaderSettings();
    settings.sectionMatch = c.match;
    settings.sectionCase = c.section_case;
    settings.fixCase = c.fix_case;
    // A new catalogue for each row, because the description stored for "pacman" changes with the
    // row's case rule.
    Catalogue catalogue;
    catalogue.Insert(GameEntry{"pacman", c.stored, false});
    std::string name = c.header;
    EXPECT_EQ(CheckSectionName(c.game, name, settings, catalogue), c.accepted);
    EXPECT_EQ(name, c.name_after);
  }
}

TEST(SectionHeaderTest, UnknownCaseMethodIsFatalOnlyWhereTheRuleIsUsed) {
  Settings settings = HeaderSettings();
  settings.fixCase = 'X';
  settings.sectionCase = true;
  Catalogue catalogue;
  catalogue.Insert(GameEntry{"pacman", "PAC-MAN", false});
  std::string name = "Pac-Man";

  settings.sectionMatch = true;
  try {
    CheckSectionName("pacman", name, settings, catalogue);
    // Reached only if nothing was thrown; FAIL also leaves the test, so the checks below do not
    // run.
    FAIL() << "no FatalError";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message(), "Unhandled case method.");
  }

  // Without SectionMatch the rule is not consulted; with SectionCase off it
  // is always the upper case.
  settings.sectionMatch = false;
  EXPECT_TRUE(CheckSectionName("pacman", name, settings, catalogue));
  settings.sectionMatch = true;
  settings.sectionCase = false;
  // "Pac-Man" is compared as "PAC-MAN" and equals the stored text; the 'X' still set in fixCase
  // plays no part.
  EXPECT_TRUE(CheckSectionName("pacman", name, settings, catalogue));
  // The folding served the comparison only and did not reach the caller's string.
  EXPECT_EQ(name, "Pac-Man");
}

}  // namespace
}  // namespace lineward
