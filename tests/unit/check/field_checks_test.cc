/*
 * Checks the field tests of a line at three levels: how FieldCursor cuts a line into fields and
 * reports their character classes, what CheckField finds in one value, and how FieldChecks applies
 * the definitions and the Ignore rule to a whole line. Findings are turned into text by Messages,
 * so a table row can state the kinds, their order and their excess in one string. The error count
 * is compared separately, because a missing field is told but not counted. The quick acceptance,
 * SurelyPasses, is held against CheckField, and the cursor against a plain search.
 */
#include "check/field_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lineward {
namespace {

// Keeps the table rows short. The two flags are Alpha first, then Option, where true means that
// the field may be empty.
FieldDef Field(const char* name, uint8_t type, uint32_t len, bool alpha, bool option) {
  return FieldDef{name, type, len, alpha, option};
}

// The findings in the corrected file's words, field `n` named `names[n]`.
std::string Messages(const std::vector<FieldFinding>& found,
                     const std::vector<std::string>& names) {
  std::string text;
  for (const FieldFinding& finding : found) {
    // at() throws for a field number outside `names` instead of reading past it. Fields count from
    // 1, so callers put an unused text at index 0.
    text += names.at(finding.field);
    switch (finding.kind) {
      case FindingKind::kLongValue:
        text += " : Long name (+" + std::to_string(finding.excess) + ")";
        break;
      case FindingKind::kBadChars:
        text += " : Bad chars";
        break;
      case FindingKind::kNotInteger:
        text += " : Not integer";
        break;
      case FindingKind::kNotHexa:
        text += " : Not hexa";
        break;
      case FindingKind::kNotAlpha:
        text += " : Not alpha";
        break;
      case FindingKind::kMissingField:
        text += " : Missing field";
        break;
      // Yields a text that no expectation holds, so a finding of another kind makes the comparison
      // fail.
      default:
        text += " : not a field finding";
    }
    // Every message ends this way, the last one too, so the expected strings also end in " / ".
    text += " / ";
  }
  return text;
}

// Game (required alphanumeric text, 8), Cpu (required integer, 1), Address
// (required hexadecimal, 8), Comment (optional text, 10).
Configuration FieldConfiguration() {
  // The definitions stand at 1 to fieldCount, and index 0 is left alone. A definition added here
  // needs fieldCount raised with it, and a name in the list given to Messages.
  Configuration config;
  config.settings.separator = ':';
  config.fieldDefs[1] = Field("Game", kString, 8, true, false);
  config.fieldDefs[2] = Field("Cpu", kInt, 1, false, false);
  config.fieldDefs[3] = Field("Address", kHexa, 8, false, false);
  config.fieldDefs[4] = Field("Comment", kString, 10, false, true);
  config.fieldCount = 4;
  return config;
}

TEST(FieldChecksTest, NextFieldSplitsAtEverySeparator) {
  // Asks for no character class, so `has` is only there to satisfy the call and is not looked at.
  const ClassQuery none;
  bool has = false;
  FieldCursor cursor("a::bc:", ':');
  EXPECT_EQ(cursor.NextField(none, has), "a");
  EXPECT_EQ(cursor.NextField(none, has), "");
  // "a::bc:" has four fields, the last one empty. The fifth call gives an empty text as well, so a
  // caller cannot tell an empty last field from the end of the line by the text alone.
  EXPECT_EQ(cursor.NextField(none, has), "bc");
  // The field after the trailing separator, then the used-up line.
  EXPECT_EQ(cursor.NextField(none, has), "");
  EXPECT_EQ(cursor.NextField(none, has), "");

  FieldCursor whole("no separator", ':');
  EXPECT_EQ(whole.NextField(none, has), "no separator");
  EXPECT_EQ(whole.NextField(none, has), "");
}

TEST(FieldChecksTest, CheckFieldWritesOneMessagePerFailureInOrder) {
  struct Case {
    const char* what;
    FieldDef def;
    std::string value;
    std::string messages;
    int32_t errors;
  };
  // Messages and errors are separate columns because they can differ: an empty required
  // hexadecimal field gives two messages, "Not hexa" and "Missing field", but adds one error. In
  // the last row the value has 6 characters against a Len of 4, so it is 2 over, and it fails the
  // three other tests too, which makes four messages and four errors in the order of the tests.
  const std::vector<Case> cases = {
      {"value exactly Len long", Field("Data", kString, 4, false, false), "abcd", "", 0},
      {"three over Len", Field("Data", kString, 4, false, false), "abcdefg",
       "Data : Long name (+3) / ", 1},
      {"Len 0: the excess is the length", Field("Data", kString, 0, false, true), "abc",
       "Data : Long name (+3) / ", 1},
      {"Len 0 and the empty value", Field("Data", kString, 0, false, true), "", "", 0},
      {"excess of 255", Field("Data", kString, 0, false, true), std::string(255, 'x'),
       "Data : Long name (+255) / ", 1},
      {"excess above 255", Field("Data", kString, 0, false, true), std::string(400, 'x'),
       "Data : Long name (+400) / ", 1},
      {"Len 300 allows 300", Field("Data", kString, 300, false, false), std::string(300, 'x'), "",
       0},
      {"Len 300, one over", Field("Data", kString, 300, false, false), std::string(301, 'x'),
       "Data : Long name (+1) / ", 1},
      {"Len 1024 allows 1024", Field("Data", kString, 1024, false, false), std::string(1024, 'x'),
       "", 0},
      {"Len 1024, 76 over", Field("Data", kString, 1024, false, false), std::string(1100, 'x'),
       "Data : Long name (+76) / ", 1},
      {"tab is a bad char", Field("Data", kString, 9, false, false), "a\tb", "Data : Bad chars / ",
       1},
      {"integer forms", Field("Cpu", kInt, 12, false, false), "  -$1F", "", 0},
      {"not an integer", Field("Cpu", kInt, 12, false, false), "12 ", "Cpu : Not integer / ", 1},
      {"hexadecimal digits", Field("Addr", kHexa, 8, false, false), "00ff", "", 0},
      {"dollar sign is not hexa", Field("Addr", kHexa, 8, false, false), "$FF",
       "Addr : Not hexa / ", 1},
      {"Alpha on", Field("Name", kString, 9, true, false), "pac man", "Name : Not alpha / ", 1},
      {"Alpha off runs no alphanumeric test", Field("Name", kString, 9, false, false), "pac man",
       "", 0},
      {"required empty text: told, not counted", Field("Name", kString, 9, true, false), "",
       "Name : Missing field / ", 0},
      {"optional empty text: silent", Field("Name", kString, 9, true, true), "", "", 0},
      {"optional empty integer still fails", Field("Cpu", kInt, 1, false, true), "",
       "Cpu : Not integer / ", 1},
      {"required empty hexa", Field("Addr", kHexa, 8, false, false), "",
       "Addr : Not hexa / Addr : Missing field / ", 1},
      {"long, bad chars, not hexa, not alpha", Field("Addr", kHexa, 4, true, false), "G\x01G.GG",
       "Addr : Long name (+2) / Addr : Bad chars / Addr : Not hexa / Addr : Not alpha / ", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The errors are added to those found before.
    int64_t errors = 10;
    // One finding is there beforehand, and the error count starts at 10, to show that CheckField
    // appends and adds and does not start afresh.
    std::vector<FieldFinding> found(1);
    found[0].kind = FindingKind::kBadChars;
    found[0].field = 1;
    CheckField(c.value, c.def, 1, 7, errors, found);
    EXPECT_EQ(Messages(found, {"", c.def.Name}), c.def.Name + " : Bad chars / " + c.messages);
    // The column 7 passed in must reach each finding that was added. The loop starts at 1 to leave
    // out the finding placed by hand.
    for (std::size_t i = 1; i < found.size(); ++i) EXPECT_EQ(found[i].column, 7u);
    EXPECT_EQ(errors, 10 + c.errors);
  }
}

// The defined fields of a line are checked in order, and the Ignore rule
// compares its field byte for byte; an ignored line is still checked.
TEST(FieldChecksTest, CheckCheatLineChecksTheFieldsAndTheIgnoreRule) {
  // The last three members have defaults, so rows without an Ignore rule can leave them out.
  struct Case {
    const char* what;
    std::string line;
    std::string messages;
    int32_t errors;
    uint8_t ignore_field = 0;  // 0: no Ignore rule
    std::string ignore_value{};
    bool ignored = false;
  };
  // In "pac-man!!:x:FFFFFFFFF" the name has 9 characters against 8 and is not alphanumeric, "x" is
  // no integer, and the nine digits are one too many and also fail as a hexadecimal number: five
  // messages, all counted. The text after the fourth separator has no definition and gives no
  // message, whatever its length or characters.
  const std::vector<Case> cases = {
      {"exactly fieldCount fields", "pacman:0:00FF:Hello", "", 0},
      {"extra fields are not looked at", "pacman:0:00FF:Hello:$$$:\t:", "", 0},
      {"the last field stops at its separator", "pacman:0:00FF:Hello:this is far too long", "", 0},
      {"the last field checked", "pacman:0:00FF:Hello world", "Comment : Long name (+1) / ", 1},
      {"fewer fields: missing ones are empty", "pacman:0",
       "Address : Not hexa / Address : Missing field / ", 1},
      {"trailing separator: empty optional field", "pacman:0:00FF:", "", 0},
      {"two separators make an empty field", "pacman::00FF",
       "Cpu : Not integer / Cpu : Missing field / ", 1},
      {"no separator", "pacman",
       "Cpu : Not integer / Cpu : Missing field / Address : Not hexa / Address : Missing field / ",
       2},
      {"empty game name: told, not counted", ":0:00FF", "Game : Missing field / ", 0},
      {"fields in line order", "pac-man!!:x:FFFFFFFFF",
       "Game : Long name (+1) / Game : Not alpha / Cpu : Not integer / Address : Long name (+1) / "
       "Address : Not hexa / ",
       5},
      {"blank-only line", "   ",
       "Game : Not alpha / Cpu : Not integer / Cpu : Missing field / Address : Not hexa / Address "
       ": Missing field / ",
       3},
      // The Ignore rule.
      {"exact match", "pacman:0:FF:Skip", "", 0, 4, "Skip", true},
      {"other case", "pacman:0:FF:skip", "", 0, 4, "Skip", false},
      {"extra blank after", "pacman:0:FF:Skip ", "", 0, 4, "Skip", false},
      {"extra blank before", "pacman:0:FF: Skip", "", 0, 4, "Skip", false},
      {"longer value", "pacman:0:FF:Skipped", "", 0, 4, "Skip", false},
      {"the field only, not what follows", "pacman:0:FF:Skip:more", "", 0, 4, "Skip", true},
      {"empty value matches an empty field", "pacman:0:FF:", "", 0, 4, "", true},
      {"empty value matches a missing field", "pacman:0:FF", "", 0, 4, "", true},
      {"empty value against a filled field", "pacman:0:FF:x", "", 0, 4, "", false},
      {"game field is taken as written", "PacMan:0:FF", "", 0, 1, "PacMan", true},
      {"game field is not lower-cased", "PacMan:0:FF", "", 0, 1, "pacman", false},
      {"ignored, and still checked", "pacman:x:FF:Skip", "Cpu : Not integer / ", 1, 4, "Skip",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, so the Ignore rule of one row cannot reach the next.
    Configuration config = FieldConfiguration();
    config.settings.ignoreField = c.ignore_field;
    config.settings.ignoreValue = c.ignore_value;
    int64_t errors = 0;
    std::vector<FieldFinding> found;
    // The return value tells only whether the Ignore rule matched. The last row gets true and one
    // error from the same call.
    EXPECT_EQ(FieldChecks(config).CheckCheatLine(c.line, errors, found), c.ignored);
    EXPECT_EQ(Messages(found, {"", "Game", "Cpu", "Address", "Comment"}), c.messages);
    EXPECT_EQ(errors, c.errors);
  }
}

// A field's findings carry its first column, from 1: also an empty field's,
// and that of a field missing at the end of the line.
TEST(FieldChecksTest, FindingsCarryTheFieldAndItsColumn) {
  int64_t errors = 0;
  std::vector<FieldFinding> found;
  FieldChecks(FieldConfiguration()).CheckCheatLine("pac man:x:", errors, found);
  std::vector<std::pair<int, uint32_t>> where;
  for (const FieldFinding& finding : found) where.emplace_back(finding.field, finding.column);
  // "pac man" starts at column 1 and its separator is at 8, so "x" is at 9 and the empty Address
  // at 11, just past the line's last character. Address appears twice, as not hexadecimal and as
  // missing. Comment is optional, so its absence leaves no finding.
  const std::vector<std::pair<int, uint32_t>> expected = {{1, 1}, {2, 9}, {3, 11}, {3, 11}};
  EXPECT_EQ(where, expected);
}

// The quick acceptance may say "passes" only where every test passes: each
// definition meets values on both sides of each of its limits.
TEST(FieldChecksTest, SurelyPassesOnlyValuesWithoutMessages) {
  // 3 types, 9 lengths and 4 flag combinations make 108 definitions, each tried with every value
  // below.
  std::vector<FieldDef> definitions;
  for (const uint8_t type : {kString, kInt, kHexa})
    for (const uint32_t len : {0, 1, 3, 8, 9, 10, 29, 255, 300})
      for (const bool alpha : {false, true})
        for (const bool option : {false, true})
          definitions.push_back(Field("F", type, len, alpha, option));
  // Many values come in pairs around a limit: 29 and 30 characters for Len 29, 2147483647 and
  // 2147483648 for the largest signed 32-bit integer, FFFFFFFF and 100000000 for eight hexadecimal
  // digits. A new limit in the checks needs a value on each side of it here.
  const std::vector<std::string> values = {
      "",
      "0",
      "7",
      "x",
      "-",
      "_",
      " ",
      "00",
      "999",
      "+5",
      "-5",
      " 5",
      "5 ",
      "$1F",
      "-$10",
      "4E14",
      "ff",
      "0Z",
      "FFFFFFFF",
      "100000000",
      "0000000FF",
      "000000000",
      "123456789",
      "1234567890",
      "2147483647",
      "2147483648",
      "-2147483648",
      "pacman",
      "pac-man",
      "Pac_Man9",
      "pac man",
      "a.b",
      "a\tb",
      "\x7f",
      "\x80",
      "\xff",
      "Infinite Lives",
      std::string(29, 'd'),
      std::string(30, 'd'),
      std::string(255, '9'),
  };
  for (const FieldDef& def : definitions) {
    for (const std::string& value : values) {
      // The values hold no line feed, so the field is the whole value.
      const FieldRule rule(def);
      // The classes asked of the cursor must come from the same rule that SurelyPasses then gets,
      // because the answer is a single yes or no to that question.
      bool has_classes = false;
      const std::string_view field = FieldCursor(value, '\n').NextField(rule.needed, has_classes);
      // A refusal proves nothing and is passed over, even when the value is valid. Only a value
      // that is accepted here and still gets a message below is an error.
      if (!SurelyPasses(field, has_classes, rule)) continue;
      SCOPED_TRACE("type " + std::to_string(def.Type) + " len " + std::to_string(def.Len) +
                   (def.Alpha ? " alpha" : "") + (def.Option ? " option" : "") + " value \"" +
                   value + "\"");
      int64_t errors = 0;
      std::vector<FieldFinding> found;
      CheckField(value, def, 1, 1, errors, found);
      EXPECT_TRUE(found.empty());
      EXPECT_EQ(errors, 0);
    }
  }
}

// The common fields of a sound cheat line take the quick way.
TEST(FieldChecksTest, SurelyPassesTheCommonSoundFields) {
  // The test before this one would also hold if SurelyPasses refused everything. These rows make
  // sure that it accepts ordinary values.
  struct Case {
    const char* what;
    FieldDef def;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"game name", Field("Game name", kString, 8, true, false), "pacman"},
      {"cpu", Field("CPU", kInt, 1, false, false), "0"},
      {"address", Field("Address", kHexa, 8, false, false), "4E14"},
      {"eight hexadecimal digits", Field("Data", kHexa, 8, false, false), "8BE68666"},
      {"special", Field("Special", kInt, 3, false, false), "000"},
      {"description", Field("Description", kString, 29, false, false), "Infinite Lives"},
      {"missing optional text", Field("Extra", kString, 29, false, true), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FieldRule rule(c.def);
    bool has_classes = false;
    const std::string_view field = FieldCursor(c.value, '\n').NextField(rule.needed, has_classes);
    // A failure here means that a common field has to go through the full check, not that a wrong
    // value gets through.
    EXPECT_TRUE(SurelyPasses(field, has_classes, rule));
  }
}

// The fields and their classes, found from the masks of the whole line, are
// those that a search for each separator and a look at each character give:
// short lines, and long ones whose fields straddle the 64-character words.
TEST(FieldChecksTest, NextFieldGivesTheFieldsAndTheirClasses) {
  std::vector<std::string> lines = {"pacman:0:4E14:03:000:Infinite Lives",
                                    "a::b\t:", "\x80x:-_:$1:", ""};
  // Characters of every class, separators included, in a fixed mixed order.
  const std::string alphabet = std::string("::09afAFgzGZ-_ .$+\t\x7f\x80\xff") + '\0';
  // A fixed start value gives the same lines on every run, so a failure can be repeated. The
  // arithmetic is unsigned and wraps at 32 bits by definition.
  uint32_t state = 12345;
  // The lengths lie just below, at and just above 64, and around 128, where a field or its
  // separator can fall on the edge of a word.
  for (const std::size_t length : {63, 64, 65, 127, 128, 200, 255, 300}) {
    std::string line;
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1103515245 + 12345;
      // Uses the upper bits, since the lowest bits of such a generator repeat after a few steps.
      line += alphabet[(state >> 16) % alphabet.size()];
    }
    lines.push_back(line);
  }
  // The last entry asks for two classes at once, and the answer must be yes only if the field has
  // both.
  const uint8_t kAsked[] = {kPlainChar, kAlphanumeric, kHexDigit, kDecimalDigit,
                            kPlainChar | kHexDigit};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // One cursor per question: a field is taken once.
    std::vector<FieldCursor> cursors;
    for (std::size_t i = 0; i < std::size(kAsked); ++i) cursors.emplace_back(line, ':');
    std::string_view rest = line;
    // Goes on after the last field: `rest` is then empty, and the cursors must keep giving empty
    // fields. The empty line has this from its first field on.
    for (int field = 0; field < 120; ++field) {
      // find gives npos when no separator is left, and min turns that into the length of the rest,
      // so the last field reaches to the end.
      const std::size_t end = std::min(rest.find(':'), rest.size());
      const std::string_view text = rest.substr(0, end);
      // Skips the separator along with the field, except at the end of the line, where one more
      // character would be past the end of the view.
      rest.remove_prefix(end < rest.size() ? end + 1 : end);
      const uint8_t classes = ClassifiedValue(text).classes;
      for (std::size_t i = 0; i < cursors.size(); ++i) {
        bool has = false;
        // Stops at the first mismatch, because a cursor that has cut one field wrongly is out of
        // step for the fields after it.
        ASSERT_EQ(cursors[i].NextField(ClassQuery(kAsked[i]), has), text) << "field " << field;
        // All bits asked for must be set: a field with kHexDigit but without kPlainChar answers no
        // to the combined question.
        ASSERT_EQ(has, (classes & kAsked[i]) == kAsked[i])
            << "field " << field << " classes " << int{kAsked[i]};
      }
    }
  }
}

}  // namespace
}  // namespace lineward
