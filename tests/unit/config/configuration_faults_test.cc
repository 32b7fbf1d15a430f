// Every fault of a configuration file, in the order in which the reader
// meets them: each row is a whole file and the exact message it ends with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_fixture.h"
#include "util/text.h"

namespace lineward::testing {
namespace {

// One row of a fault table. Reading ends with the first FatalError thrown, so a row can expect one
// message only, even when its text holds several faults; such rows pin down which check comes
// first.
struct FaultCase {
  // Names the row in the failure output; the tables are loops, so the source line alone would not
  // tell the rows apart.
  std::string note;
  // The text is read from memory, so no row needs a file of its own. Rows about paths and
  // executables still rely on the fixture's temporary directory.
  std::string ini;
  // Compared whole, so case, blanks and punctuation count, down to a blank kept at the end of a
  // quoted value.
  std::string message;
};

// Adds the table loop and two builders that start from the good [GLOBAL] options and spoil one
// place. Everything before that place stays good, so the reader gets as far as the check that the
// row is about.
class ConfigurationFaultsTest : public ConfigTest {
 protected:
  // Runs each row as a separate read. A new row needs no other change, but its text must be good
  // up to the intended fault, or an earlier message hides it.
  void ExpectFaults(const std::vector<FaultCase>& cases) {
    for (const FaultCase& c : cases) {
      SCOPED_TRACE(c.note);
      // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. A text that reads
      // without a fault yields "(no error)" here and so fails its row as well.
      EXPECT_EQ(Fault(c.ini), c.message);
    }
  }

  // The good options and then `line` where the closing empty line belongs.
  std::string GlobalThen(const std::string& line) const {
    // GlobalOptions returns a vector by value, so the edits below leave the good options untouched
    // for other rows.
    std::vector<std::string> lines = GlobalOptions();
    lines.insert(lines.begin(), "[GLOBAL]");
    // Lines puts "\n" after this one too, so GlobalThen(" ") ends with a line holding one blank,
    // which is not an empty line. No closing empty line is added after it.
    lines.push_back(line);
    return Lines(lines);
  }

  // A [GLOBAL] section whose option `number` is `value` (the key kept).
  std::string Option(int number, const std::string& value) const {
    // Options count from 1 and the vector from 0. `number` must be 1 to 14: unlike in Global, 0
    // has no meaning here and would wrap to a huge index.
    const std::string good = GlobalOptions()[static_cast<std::size_t>(number - 1)];
    // The + 1 keeps the "=" itself, so Option(12, "CHEAT") puts "FixName=CHEAT" in place of the
    // good line, and an empty `value` leaves "FixName=".
    return Global(number, good.substr(0, good.find('=') + 1) + value);
  }
};

// The parentheses are empty because the key is the text before "=". An empty line, a line without
// "=" and the end of the file all have none, so the three give this same message.
const char kMisplacedGlobal[] = "Bad or misplaced option () in section [GLOBAL]";

// The reader expects each option at its fixed place, and nothing may stand between them, not even
// a remark or an empty line. The message shows the key found, in upper case, and not the key that
// was due.
TEST_F(ConfigurationFaultsTest, GlobalOptionKeys) {
  // Not const, because the loop below appends one row for each option left out.
  std::vector<FaultCase> cases = {
      {"empty line right after the header", Lines({"[GLOBAL]", ""}) + Global() + kPar1,
       kMisplacedGlobal},
      {"remark without = right after the header", Lines({"[GLOBAL]", "; options follow"}) + kPar1,
       kMisplacedGlobal},
      {"remark with = right after the header: its text before = is the key",
       Lines({"[GLOBAL]", "; mark=here"}) + kPar1,
       "Bad or misplaced option (; MARK) in section [GLOBAL]"},
      {"option out of order", Global(1, "Separator=;") + kPar1,
       "Bad or misplaced option (SEPARATOR) in section [GLOBAL]"},
      {"blank before = is part of the key", Global(2, "Separator =;") + kPar1,
       "Bad or misplaced option (SEPARATOR ) in section [GLOBAL]"},
      {"file ends inside the section", Lines({"[GLOBAL]", "SectionMark=[]", "Separator=:"}),
       kMisplacedGlobal},
      {"the section's name as found, not as written",
       Lines({"[ global ] remark", "Nonsense=1"}) + kPar1,
       "Bad or misplaced option (NONSENSE) in section [GLOBAL]"},
  };
  // Leaving out any one option makes the reader meet the next one's key
  // (or, for the last, the empty line) in its place.
  const std::vector<std::string> options = GlobalOptions();
  // With left_out = 0 the SectionMark line is gone, so the reader meets Separator first and
  // reports SEPARATOR. With left_out = 13 only the closing empty line is left in the place of
  // Ignore, and the reported key is empty.
  for (std::size_t left_out = 0; left_out < options.size(); ++left_out) {
    // A fresh copy each time round, so that exactly one option is missing and not all those tried
    // so far.
    std::vector<std::string> lines = options;
    // The option must go before the header is put in front; afterwards each option would sit one
    // place further on and the index would remove the wrong line.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(left_out));
    lines.insert(lines.begin(), "[GLOBAL]");
    // For the last option this line is what the reader takes for the missing Ignore.
    lines.push_back("");
    std::string found;
    // Guards the look at the next option. The last one has no successor, and `found` then stays
    // empty, as the message requires.
    if (left_out + 1 < options.size()) {
      found = options[left_out + 1].substr(0, options[left_out + 1].find('='));
      // Changes `found` in place. The options are written in mixed case, while the message shows
      // keys in upper case.
      UpperCase(found);
    }
    // The note counts from 1, like the option numbers used elsewhere in these tests.
    cases.push_back({"option " + std::to_string(left_out + 1) + " left out", Lines(lines) + kPar1,
                     "Bad or misplaced option (" + found + ") in section [GLOBAL]"});
  }
  ExpectFaults(cases);
}

// Separator and Comments take one character by the same rules, each with
// messages of its own.
TEST_F(ConfigurationFaultsTest, MarkCharacters) {
  // The values index `messages` below, so their order must match the order of the texts there.
  // Inside this test the enum also hides the fixture's method Fault; ExpectFaults is a member of
  // its own and still calls the method.
  enum Fault { kEmpty, kNotPrintable, kAlphanumeric };
  // Hyphen and underscore are refused as alphanumeric, like letters and digits. In "x;" the first
  // character alone decides, so the good ";" after it does not help.
  const struct {
    const char* note;
    std::string value;
    Fault fault;
  } values[] = {
      {"empty", "", kEmpty},
      {"code 128", "\x80", kNotPrintable},
      {"code 255", "\xFF", kNotPrintable},
      {"code 31", "\x1F", kNotPrintable},
      {"tab", "\t", kNotPrintable},
      {"hyphen", "-", kAlphanumeric},
      {"underscore", "_", kAlphanumeric},
      {"letter", "A", kAlphanumeric},
      {"digit", "7", kAlphanumeric},
      {"letter before a good character", "x;", kAlphanumeric},
  };
  // Adding an option here adds a row for each value above. `number` is its place in [GLOBAL] and
  // `key` serves only the note.
  const struct {
    int number;
    const char* key;
    const char* messages[3];  // by Fault
  } options[] = {
      {2,
       "Separator",
       {"No separator gived.", "Separator must be an ASCII printable char.",
        "Separator could not be an alphanumeric char."}},
      {3,
       "Comments",
       {"No comments tag gived.", "Comments tag must be an ASCII printable char.",
        "Comments tag could not be an alphanumeric char."}},
  };
  std::vector<FaultCase> cases;
  // Ten values for each of two options make twenty rows. The value's fault picks the text: "-" for
  // option 3 is kAlphanumeric, index 2, so "Comments tag could not be an alphanumeric char."
  for (const auto& option : options)
    for (const auto& value : values)
      cases.push_back({std::string(option.key) + " " + value.note,
                       Option(option.number, value.value) + kPar1, option.messages[value.fault]});
  ExpectFaults(cases);
}

// Covers values that are wrong under a correct key, in option order. The texts named first are
// shared by many rows, because the screen message for these options does not tell the different
// causes apart.
TEST_F(ConfigurationFaultsTest, GlobalOptionValues) {
  const std::string max = "MaxCheatByGame must be an integer.";
  // Starts with a blank because the failing name goes before it: "mame;zm;elfmame" gives "zm must
  // be a valid executable." When the failing name is empty, the message begins with that blank.
  const std::string exe = " must be a valid executable.";
  const std::string name = "FixName must be a correct name, with extension.";
  // Stands for a wrong length, a blank, an unprintable code and a clash with a mark alike. The
  // clash rows depend on the good options using "[", "]", ":" and ";"; changing those marks would
  // make the rows test something else.
  const std::string tag = "Incorrect FixTag. See docs for details.";
  const std::string ignore = "Incorrect format for Ignore.";
  ExpectFaults({
      {"SectionMark empty", Option(1, "") + kPar1, "No section marks given."},
      {"SectionMark one character", Option(1, "<") + kPar1,
       "2 marks required : opening and closing."},
      {"SectionMark three characters", Option(1, "<<>") + kPar1,
       "2 marks required : opening and closing."},

      {"MaxCheatByGame trailing blank", Option(4, "5 ") + kPar1, max},
      {"MaxCheatByGame empty", Option(4, "") + kPar1, max},
      {"MaxCheatByGame word", Option(4, "many") + kPar1, max},
      {"MaxCheatByGame beyond 32 bits", Option(4, "2147483648") + kPar1, max},

      {"MAMEPath missing directory", Option(5, mame_dir() + "/nowhere") + kPar1,
       "MAMEPath must be a valid path."},
      {"MAMEPath names a file", Option(5, mame_dir() + "/mame") + kPar1,
       "MAMEPath must be a valid path."},

      {"MAMEExe empty", Option(6, "") + kPar1, exe},
      {"MAMEExe trailing semicolon", Option(6, "mame;") + kPar1, exe},
      {"MAMEExe empty name between two", Option(6, "mame;;elfmame") + kPar1, exe},
      {"MAMEExe starts Z then M", Option(6, "zm") + kPar1, "zm" + exe},
      {"MAMEExe of one byte", Option(6, "onebyte") + kPar1, "onebyte" + exe},
      {"MAMEExe of no bytes", Option(6, "empty") + kPar1, "empty" + exe},
      {"MAMEExe a directory", Option(6, "sub") + kPar1, "sub" + exe},
      {"MAMEExe missing", Option(6, "nomame") + kPar1, "nomame" + exe},
      {"MAMEExe second name bad", Option(6, "mame;zm;elfmame") + kPar1, "zm" + exe},
      {"MAMEExe name in the wrong case", Option(6, "MAME") + kPar1, "MAME" + exe},

      {"SectionMatch with a trailing blank", Option(7, "TRUE ") + kPar1,
       "SectionMatch must be a valid boolean."},
      {"SectionMatch 1", Option(7, "1") + kPar1, "SectionMatch must be a valid boolean."},
      {"SectionMatch empty", Option(7, "") + kPar1, "SectionMatch must be a valid boolean."},
      {"SectionCase yes", Option(8, "yes") + kPar1, "SectionCase must be a valid boolean."},

      {"FixCase empty", Option(9, "") + kPar1, "No case method given for FixCase."},
      {"FixCase x", Option(9, "x") + kPar1, "Incorrect case method for FixCase."},
      {"FixCase with a leading blank", Option(9, " U") + kPar1,
       "Incorrect case method for FixCase."},

      {"NoNeoGeo empty", Option(10, "") + kPar1, "NoNeoGeo must be a valid boolean."},
      {"NeoGeo no", Option(11, "no") + kPar1, "NeoGeo must be a valid boolean."},

      {"FixName without extension", Option(12, "CHEAT") + kPar1, name},
      {"FixName without name part", Option(12, ".DAT") + kPar1, name},
      {"FixName with empty extension", Option(12, "CHEAT.") + kPar1, name},
      {"FixName with a nine-character name part", Option(12, "CHEATFILE.DAT") + kPar1, name},
      {"FixName with a four-character extension", Option(12, "CHEAT.DATA") + kPar1, name},
      {"FixName with two points", Option(12, "A.B.C") + kPar1, name},
      {"FixName with a drive", Option(12, "C:CHEAT.DAT") + kPar1, name},
      {"FixName with a directory", Option(12, "out/CHEAT.DAT") + kPar1, name},
      {"FixName with a blank", Option(12, "CHE AT.DAT") + kPar1, name},
      {"FixName empty", Option(12, "") + kPar1, name},

      {"FixTag of five characters", Option(13, "#FIX#") + kPar1, tag},
      {"FixTag of eleven characters", Option(13, "#FIXMEFIXM#") + kPar1, tag},
      {"FixTag empty", Option(13, "") + kPar1, tag},
      {"FixTag with a blank", Option(13, "#FIX ME#") + kPar1, tag},
      {"FixTag with the separator", Option(13, "#FIX:ME#") + kPar1, tag},
      {"FixTag with the comment character", Option(13, "#FIX;ME#") + kPar1, tag},
      {"FixTag with the opening mark", Option(13, "#FIX[ME#") + kPar1, tag},
      {"FixTag with the closing mark", Option(13, "#FIX]ME#") + kPar1, tag},
      {"FixTag with a tab", Option(13, "#FIX\tME#") + kPar1, tag},
      {"FixTag with code 128", Option(13, "#FIX\x80ME#") + kPar1, tag},

      {"Ignore empty", Option(14, "") + kPar1, ignore},
      {"Ignore starting with the comma", Option(14, ",3") + kPar1, ignore},
      {"Ignore with a two-digit field", Option(14, "12,x") + kPar1, ignore},
      {"Ignore without comma", Option(14, "3") + kPar1, ignore},

      {"text where the closing empty line belongs", GlobalThen("more") + kPar1,
       "Bad options in [Global]."},
      {"a single blank where the closing empty line belongs", GlobalThen(" ") + kPar1,
       "Bad options in [Global]."},
      {"the next header where the closing empty line belongs", GlobalThen("[PAR 1]"),
       "Bad options in [Global]."},

      {"a [GLOBAL] fault before a later section's fault", Option(4, "x") + "[PAR 2]\n", max},
      {"a section's fault before a later [GLOBAL] fault", "[PAR 2]\n" + Option(4, "x"),
       "Bad section order - PAR 2"},
  });
}

// The same empty key as in [GLOBAL], met where Name, Type, Len, Alpha or Option is due.
const char kMisplacedPar1[] = "Bad or misplaced option () in section [PAR 1]";

// Goes through a field section from its header to its last option. The header rows also fix the
// order of the checks on the name, which decides the message when a name is wrong in more than one
// way.
TEST_F(ConfigurationFaultsTest, FieldSections) {
  // The shortest body used here: Alpha and Option are left out, and an empty line stands in for
  // them when more text follows.
  const std::string name_type_len = "Name=Game\nType=STRING\nLen=8\n";
  std::string nine_sections;
  for (int n = 1; n <= 9; ++n) {
    // The extra "\n" is the empty line in the place of Alpha. Without it the next header would be
    // read as the Alpha line and fail as a misplaced option, before the ninth section was ever
    // reached.
    nine_sections += "[PAR " + std::to_string(n) + "]\n" + name_type_len + "\n";
  }
  // A name that is not five characters long is a "Bad section": PAR1 has four and PAR 10 has six.
  // The title is tested after the order, so ABCD1 fails by its title as the first section but by
  // its order after PAR 1. Type and boolean values are shown in upper case, Len as written. The
  // row with "Name=" and "Type=Date" also shows that an empty Name is accepted, since the fault
  // reported is that of Type.
  ExpectFaults({
      {"no blank before the digit", "[PAR1]\n" + name_type_len, "Bad section - PAR1"},
      {"two blanks before the digit", "[PAR  1]\n" + name_type_len, "Bad section - PAR  1"},
      {"another section name", "[OPTIONS]\n", "Bad section - OPTIONS"},
      {"empty section name", "[]\n", "Bad section - "},
      {"only blanks between the brackets", "[   ]\n", "Bad section - "},
      {"a two-digit number", "[PAR 10]\n" + name_type_len, "Bad section - PAR 10"},
      {"number 0", "[PAR 0]\n" + name_type_len, "Bad section number - PAR 0"},
      {"a letter for the number", "[PAR A]\n" + name_type_len, "Bad section number - PAR A"},
      {"PAR 2 first", "[PAR 2]\n" + name_type_len, "Bad section order - PAR 2"},
      {"PAR 1 twice", kPar1 + kPar1, "Bad section order - PAR 1"},
      {"PAR 3 after PAR 1", kPar1 + "[PAR 3]\n" + name_type_len, "Bad section order - PAR 3"},
      {"a section after the ninth", nine_sections + "[PAR 9]\n" + name_type_len,
       "Bad section order - PAR 9"},
      {"another title first", "[ABCD1]\n" + name_type_len, "Bad section title - ABCD"},
      {"another title in lower case first", "[abcd1]\n", "Bad section title - ABCD"},
      {"another title second fails the order first", kPar1 + "[ABCD1]\n",
       "Bad section order - ABCD1"},

      {"empty line right after the header", "[PAR 1]\n\n" + name_type_len, kMisplacedPar1},
      {"Type before Name", "[PAR 1]\nType=STRING\n",
       "Bad or misplaced option (TYPE) in section [PAR 1]"},
      {"blank before =", "[PAR 1]\nName =Game\n",
       "Bad or misplaced option (NAME ) in section [PAR 1]"},
      {"file ends after Name", "[PAR 1]\nName=Game\n", kMisplacedPar1},
      {"the section's name as found", "[ par 1 ] remark\nLen=8\n",
       "Bad or misplaced option (LEN) in section [PAR 1]"},
      {"a single blank after Len is read as the Alpha line", "[PAR 1]\n" + name_type_len + " \n",
       kMisplacedPar1},
      {"Option right after Len, without Alpha", "[PAR 1]\n" + name_type_len + "Option=TRUE\n",
       "Bad or misplaced option (OPTION) in section [PAR 1]"},
      {"next header right after Len", "[PAR 1]\n" + name_type_len + "[PAR 2]\n" + name_type_len,
       kMisplacedPar1},
      {"next header right after Alpha",
       "[PAR 1]\n" + name_type_len + "Alpha=TRUE\n[PAR 2]\n" + name_type_len, kMisplacedPar1},
      {"Type fault in the second section", kPar1 + "[PAR 2]\nName=\nType=Date\n",
       "Invalid type - DATE in section 2"},

      {"Type float", "[PAR 1]\nName=Game\nType=float\n", "Invalid type - FLOAT in section 1"},
      {"Type INT with a trailing blank", "[PAR 1]\nName=Game\nType=INT \n",
       "Invalid type - INT  in section 1"},
      {"Type empty", "[PAR 1]\nName=Game\nType=\n", "Invalid type -  in section 1"},

      {"Len abc, shown as written", "[PAR 1]\nName=Game\nType=INT\nLen=abc\n",
       "Invalid Len value - abc in section 1"},
      {"Len with a trailing blank", "[PAR 1]\nName=Game\nType=INT\nLen=8 \n",
       "Invalid Len value - 8  in section 1"},
      {"Len empty", "[PAR 1]\nName=Game\nType=INT\nLen=\n", "Invalid Len value -  in section 1"},
      {"Len with a point", "[PAR 1]\nName=Game\nType=INT\nLen=1.5\n",
       "Invalid Len value - 1.5 in section 1"},

      {"Alpha yes", "[PAR 1]\n" + name_type_len + "Alpha=yes\n", "Bad boolean value - YES"},
      {"Alpha with a trailing blank", "[PAR 1]\n" + name_type_len + "Alpha=true \n",
       "Bad boolean value - TRUE "},
      {"Alpha empty value", "[PAR 1]\n" + name_type_len + "Alpha=\n", "Bad boolean value - "},
      {"Option no", "[PAR 1]\n" + name_type_len + "Alpha=TRUE\nOption=no\n",
       "Bad boolean value - NO"},
  });
}

// Faults that can be told only once the whole file has been read: an Ignore rule stands in
// [GLOBAL], before the field sections that define the number, length and type it is tested
// against.
TEST_F(ConfigurationFaultsTest, AfterTheFile) {
  // Three fields: an alphanumeric STRING of 8, an INT of 2, a HEXA of 4.
  const std::string fields =
      "[PAR 1]\nName=Game\nType=STRING\nLen=8\nAlpha=TRUE\nOption=FALSE\n"
      "[PAR 2]\nName=Count\nType=INT\nLen=2\n\n"
      "[PAR 3]\nName=Code\nType=HEXA\nLen=4\nAlpha=FALSE\nOption=TRUE\n";
  // Puts the rule in front of the three fields, so ignore("2,abc") is a good file but for
  // "Ignore=2,abc".
  const auto ignore = [this, &fields](const std::string& rule) {
    return Option(14, rule) + fields;
  };
  // The rows follow the order of the tests: a section exists, the field exists, the length, the
  // character codes, then the type. "2,abc" has three characters for a Len of 2 and is too long
  // before anyone asks whether it is an integer, while "2,1A" just fits and gets as far as that
  // question. "1,a\tbcdefghi" has ten characters for a Len of 8, so its tab is not reported.
  ExpectFaults({
      {"an empty file", "", "No parameter section is present."},
      {"only remarks and text", "; remark\ntext\n\n", "No parameter section is present."},
      {"only a [GLOBAL] section", Global(), "No parameter section is present."},
      {"no section before a bad Ignore rule", Option(14, "5,x"),
       "No parameter section is present."},

      {"field 4 of three", ignore("4,x"), "Bad Par section for Ignore."},
      {"a letter for the field", ignore("A,x"), "Bad Par section for Ignore."},
      {"the character after 9", ignore(":,x"), "Bad Par section for Ignore."},
      {"the character before 0 wraps to 255", ignore("/,x"), "Bad Par section for Ignore."},

      {"longer than Len, before any other test", ignore("2,abc"), "Ignore : Too long value."},
      {"longer than Len with a tab", ignore("1,a\tbcdefghi"), "Ignore : Too long value."},
      {"a tab", ignore("1,a\tb"), "Ignore : Bad chars."},
      {"code 128 on a field that must be alphanumeric", ignore("1,a\x80"), "Ignore : Bad chars."},
      {"INT field, 1A", ignore("2,1A"), "Ignore : Not an integer."},
      {"INT field, empty value", ignore("2,"), "Ignore : Not an integer."},
      {"HEXA field, G", ignore("3,G"), "Ignore : Not an hexa."},
      {"HEXA field, empty value", ignore("3,"), "Ignore : Not an hexa."},
      {"HEXA field, dollar form", ignore("3,$1A"), "Ignore : Not an hexa."},
      {"alphanumeric field, a.b", ignore("1,a.b"), "Ignore : Not an alphanumeric string."},
      {"alphanumeric field, a blank", ignore("1,a b"), "Ignore : Not an alphanumeric string."},
      {"Len 0 makes any value too long",
       Option(14, "1,x") + "[PAR 1]\nName=Game\nType=STRING\nLen=0\n", "Ignore : Too long value."},
  });
}

}  // namespace
}  // namespace lineward::testing
