// The [GLOBAL] section: fourteen option lines in a fixed order and an empty
// line. Each option is checked and stored before the next line is read, so
// a later check can use an earlier option (FixTag must avoid the marks, the
// separator and the comment character).

#include "config/global_options.h"

#include <string>

#include "config/exe_list.h"
#include "config/ini_file.h"
#include "platform/files.h"
#include "util/fatal_error.h"
#include "util/shown_value.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {
namespace {

// Reads the next line, which must be the option `key`, and gives its value.
const std::string& NextOption(IniFile& ini, std::string_view key) {
  ini.ReadLine();
  ReadOption(key, ini);
  // This is the shared line buffer itself, not a copy: the value lasts only until the next line is
  // read, so use or copy it before asking for the next option.
  return ini.iniLine;
}

constexpr std::string_view kBooleanRule = "TRUE or FALSE, in any case, and nothing else";

// The option of a one-character value, with its messages.
struct CharacterOption {
  const char* key;
  const char* empty;
  const char* notPrintable;
  const char* alphanumeric;
};

// The first character of `value`: printable ASCII, not alphanumeric.
char ReadMarkCharacter(const std::string& value, const CharacterOption& option) {
  const auto fault = [&](const char* message) {
    return FatalError(message,
                      {AcceptedValueHint(option.key,
                                         "one character of codes 32 to 127 that is no letter, "
                                         "digit, \"-\" or \"_\" (only the first counts)",
                                         value)});
  };
  if (value.empty()) throw fault(option.empty);
  const char mark = value[0];
  const auto code = static_cast<unsigned char>(mark);
  if (code < 32 || code > 127) throw fault(option.notPrintable);
  // The sense is turned round here: NotAlphanumeric must hold for a mark, while BadNamePart
  // refuses a part for which it holds.
  if (!NotAlphanumeric(std::string_view(&mark, 1))) throw fault(option.alphanumeric);
  // Whatever follows the first character is dropped: ";abc" gives ';'.
  return mark;
}

// True when `path` is empty or a directory that can be made current;
// changes nothing. When false, `reason` says why.
bool IsValidPath(const std::string& path, std::string* reason) {
  // An empty path passes without CanMakeCurrent and leaves `reason` alone; ReadGlobalOptions turns
  // it into "/".
  return path.empty() || CanMakeCurrent(path, reason);
}

// Stores the boolean `value` of option `key` in `target`, or throws
// FatalError(`key` + " must be a valid boolean.").
void MustParseBoolean(const std::string& value, bool& target, std::string_view key) {
  if (!ParseBoolean(value, target))
    throw FatalError(std::string(key) + " must be a valid boolean.",
                     {AcceptedValueHint(key, kBooleanRule, value)});
}

// What makes `value` fail BadFileName, for its hint.
std::string FileNameFault(std::string_view value) {
  // Splits at the first "." as BadFileName does, so a second one lands in the extension: "A.B.C"
  // gives "A" and "B.C", and its second "." is the character reported.
  const std::size_t dot = value.find('.');
  if (dot == std::string_view::npos) return "it has no \".\" and extension";
  const std::string_view name = value.substr(0, dot);
  const std::string_view extension = value.substr(dot + 1);
  for (const std::string_view part : {name, extension}) {
    for (const char c : part) {
      if (NotAlphanumeric(std::string_view(&c, 1))) {
        return "the character " + ShownValue(std::string_view(&c, 1)) + " is not allowed";
      }
    }
  }
  // Both parts now hold only allowed characters, so the fault is a length: "CHEATFILE.FIX" has 9
  // before the ".", over the 8 allowed.
  if (name.empty() || name.size() > 8)
    return "the part before the \".\" has " + Characters(name.size());
  // What is left is an extension that is empty or longer than 3. This holds only for a value
  // BadFileName has refused, as the length is not tested again.
  return "the extension has " + Characters(extension.size());
}

// What makes `value` fail BadFixTag, for its hint.
std::string FixTagFault(std::string_view value, const Settings& settings) {
  // The same tests as in BadFixTag, put into words. A test added there needs its like here, or the
  // hint comes out without its detail.
  if (value.size() < 6 || value.size() > 10) return "it has " + Characters(value.size());
  for (const char c : value) {
    const std::string shown = ShownValue(std::string_view(&c, 1));
    // The configured characters are tested before the code range, so a blank chosen as separator
    // (code 32 is accepted there) is named as the separator.
    if (c == settings.sectionOpen || c == settings.sectionClose)
      return shown + " is a section mark";
    if (c == settings.separator) return shown + " is the separator";
    if (c == settings.commentChar) return shown + " is the comment character";
    const auto code = static_cast<unsigned char>(c);
    if (code <= 32 || code >= 128) return shown + " is not allowed";
  }
  return {};
}

}  // namespace

// Each option lands in `config` once it passes, so a FatalError midway leaves the earlier ones
// stored and the later ones untouched. The order of the calls is the order of lines the file must
// have; moving one changes the accepted format.
void ReadGlobalOptions(IniFile& ini, Configuration& config) {
  Settings& settings = config.settings;

  const std::string& marks = NextOption(ini, "SectionMark");
  if (marks.size() != 2) {
    const std::string hint = AcceptedValueHint(
        "SectionMark",
        "exactly two characters, the marks that open and close a section header's description "
        "(they may be equal)",
        marks, Characters(marks.size()));
    if (marks.empty()) throw FatalError("No section marks given.", {hint});
    throw FatalError("2 marks required : opening and closing.", {hint});
  }
  // Copied out now, as `marks` refers to the line buffer that reading Separator overwrites.
  settings.sectionOpen = marks[0];
  settings.sectionClose = marks[1];

  settings.separator = ReadMarkCharacter(
      NextOption(ini, "Separator"),
      {"Separator", "No separator gived.", "Separator must be an ASCII printable char.",
       "Separator could not be an alphanumeric char."});
  settings.commentChar = ReadMarkCharacter(
      NextOption(ini, "Comments"),
      {"Comments", "No comments tag gived.", "Comments tag must be an ASCII printable char.",
       "Comments tag could not be an alphanumeric char."});

  const std::string& max_cheats = NextOption(ini, "MaxCheatByGame");
  if (NotInteger(max_cheats))
    throw FatalError("MaxCheatByGame must be an integer.",
                     {AcceptedValueHint("MaxCheatByGame",
                                        "a whole number from -2147483648 to 2147483647, in "
                                        "decimal or in hexadecimal after \"$\", blanks only "
                                        "before it (a negative number: no limit)",
                                        max_cheats)});
  // NotInteger has already refused what is no integer, so this parse has no error branch of its
  // own.
  ParseInteger(max_cheats, settings.maxCheatByGame);

  const std::string& mame_path = NextOption(ini, "MAMEPath");
  std::string reason;
  if (!IsValidPath(mame_path, &reason))
    throw FatalError("MAMEPath must be a valid path.",
                     {"MAMEPath names " + mame_path + ": " + reason,
                      AcceptedValueHint("MAMEPath",
                                        "a directory that can be made the current one (empty: "
                                        "the root directory)",
                                        mame_path)});
  // The "/" lets a file name be appended directly: "/opt/mame" becomes "/opt/mame/", and an empty
  // value becomes "/".
  settings.mamePath = mame_path + "/";

  // Takes the stored path with its "/", so MAMEPath has to be settled before this line.
  ParseExeList(NextOption(ini, "MAMEExe"), settings.mamePath, config.exeList);

  MustParseBoolean(NextOption(ini, "SectionMatch"), settings.sectionMatch, "SectionMatch");
  MustParseBoolean(NextOption(ini, "SectionCase"), settings.sectionCase, "SectionCase");

  const std::string& fix_case = NextOption(ini, "FixCase");
  // Holds a reference to the line buffer, so it may be called only while the FixCase line is the
  // current one.
  const auto case_fault = [&fix_case](const char* message) {
    return FatalError(message, {AcceptedValueHint("FixCase",
                                                  "L (lower case), M (as written) or U (upper "
                                                  "case), in any case; only the first character "
                                                  "counts",
                                                  fix_case)});
  };
  if (fix_case.empty()) throw case_fault("No case method given for FixCase.");
  // UpperCase changes its argument, so it gets a copy of the first character and the hint can
  // still show the value as written: "lower" gives "L".
  std::string method = fix_case.substr(0, 1);
  UpperCase(method);
  settings.fixCase = method[0];
  if (method != "L" && method != "M" && method != "U") {
    throw case_fault("Incorrect case method for FixCase.");
  }

  MustParseBoolean(NextOption(ini, "NoNeoGeo"), settings.noNeoGeo, "NoNeoGeo");
  MustParseBoolean(NextOption(ini, "NeoGeo"), settings.neoGeo, "NeoGeo");

  const std::string& fix_name = NextOption(ini, "FixName");
  if (BadFileName(fix_name)) {
    throw FatalError("FixName must be a correct name, with extension.",
                     {AcceptedValueHint("FixName",
                                        "a file name of the current directory in the 8.3 form: "
                                        "1 to 8 letters, digits, \"-\" or \"_\", a \".\", "
                                        "then 1 to 3 of them (as CHEAT.FIX)",
                                        fix_name, FileNameFault(fix_name))});
  }
  settings.fixName = fix_name;
  UpperCase(settings.fixName);

  const std::string& fix_tag = NextOption(ini, "FixTag");
  if (BadFixTag(fix_tag, settings)) {
    const std::string rule =
        "6 to 10 characters of codes 33 to 127 (no blank), none of them a section mark, the "
        "separator or the comment character (" +
        ShownValue({&settings.sectionOpen, 1}) + ", " + ShownValue({&settings.sectionClose, 1}) +
        ", " + ShownValue({&settings.separator, 1}) + ", " +
        ShownValue({&settings.commentChar, 1}) + ")";
    throw FatalError("Incorrect FixTag. See docs for details.",
                     {AcceptedValueHint("FixTag", rule, fix_tag, FixTagFault(fix_tag, settings))});
  }
  // BadFixTag refuses blanks within the tag, so the one added here is the only one, and the stored
  // text is 7 to 11 characters long.
  settings.fixTag = fix_tag + " ";

  const std::string& ignore = NextOption(ini, "Ignore");
  if (!ParseIgnore(ignore, settings)) {
    throw FatalError("Incorrect format for Ignore.",
                     {AcceptedValueHint("Ignore",
                                        "the field's number in one character (0: no rule), a "
                                        "comma, and the value that makes a cheat ignored (as "
                                        "3,abc)",
                                        ignore)});
  }

  // Read without NextOption, which would look for a key. Past the end of the file the line is
  // empty too, so the file may stop right after Ignore.
  ini.ReadLine();
  if (!ini.iniLine.empty())
    throw FatalError("Bad options in [Global].",
                     {"[GLOBAL] ends with an empty line (or the end of the file) right after "
                      "its fourteenth option, Ignore; found " +
                      ShownValue(ini.iniLine)});
}

bool ParseBoolean(std::string_view value, bool& target) {
  // A copy, as UpperCase changes its argument and `value` is a read-only view. The whole word must
  // match: "true" passes, "TRUE" with a blank after it does not.
  std::string word(value);
  UpperCase(word);
  if (word == "TRUE") {
    target = true;
  } else if (word == "FALSE") {
    target = false;
  } else {
    return false;
  }
  return true;
}

bool BadFileName(std::string_view value) {
  const std::size_t dot = value.find('.');
  if (dot == std::string_view::npos) return true;
  // "CHEAT.FIX" gives parts of 5 and 3 characters and passes. "CHEAT." fails on its extension, for
  // which substr gives an empty view and no error.
  return BadNamePart(value.substr(0, dot), 8) || BadNamePart(value.substr(dot + 1), 3);
}

bool BadNamePart(std::string_view part, std::size_t maxLength) {
  // The test for an empty part stands on its own, so such a part is refused whatever
  // NotAlphanumeric says of it.
  return NotAlphanumeric(part) || part.empty() || part.size() > maxLength;
}

bool BadFixTag(std::string_view value, const Settings& settings) {
  if (value.size() < 6 || value.size() > 10) return true;
  for (char c : value) {
    const auto code = static_cast<unsigned char>(c);
    if (code <= 32 || code >= 128) return true;
    if (c == settings.sectionOpen || c == settings.sectionClose || c == settings.separator ||
        c == settings.commentChar) {
      return true;
    }
  }
  return false;
}

bool ParseIgnore(std::string_view value, Settings& settings) {
  // A comma at index 1 means exactly one character before it. An empty value, one without a comma,
  // ",abc" (index 0) and "12,abc" (index 2) all fail here, before anything is stored.
  if (value.find(',') != 1) return false;
  // From character code to digit: '3' is 51, less 48 gives field 3; '0' gives 0, which means no
  // rule.
  settings.ignoreField = static_cast<uint8_t>(static_cast<unsigned char>(value[0]) - 48);
  // Takes all that follows the first comma, further commas included: "3,a,b" gives "a,b", and "3,"
  // gives an empty value.
  settings.ignoreValue = std::string(value.substr(2));
  return true;
}

}  // namespace lineward
