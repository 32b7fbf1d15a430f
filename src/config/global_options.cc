// The [GLOBAL] section: fourteen option lines in a fixed order and an empty
// line. Each option is checked and stored before the next line is read, so
// a later check can use an earlier option (FixTag must avoid the marks, the
// separator and the comment character).

#include "config/global_options.h"

#include <string>

#include "config/exe_list.h"
#include "platform/files.h"
#include "util/fatal_error.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {
namespace {

// Reads the next line, which must be the option `key`, and gives its value.
const std::string& NextOption(IniFile& ini, std::string_view key) {
  ini.ReadLine();
  ReadOption(key, ini);
  return ini.iniLine;
}

// The messages of an option whose value is one character (its first).
struct CharacterMessages {
  const char* empty;
  const char* notPrintable;
  const char* alphanumeric;
};

// The first character of `value`: printable ASCII, not alphanumeric.
char ReadMarkCharacter(const std::string& value, const CharacterMessages& messages) {
  if (value.empty()) throw FatalError(messages.empty);
  const char mark = value[0];
  const auto code = static_cast<unsigned char>(mark);
  if (code < 32 || code > 127) throw FatalError(messages.notPrintable);
  if (!NotAlphanumeric(std::string_view(&mark, 1))) throw FatalError(messages.alphanumeric);
  return mark;
}

// True when `path` is empty or a directory that can be made current;
// changes nothing. When false, `reason` says why.
bool IsValidPath(const std::string& path, std::string* reason) {
  return path.empty() || CanMakeCurrent(path, reason);
}

// Stores the boolean `value` in `target`, or throws FatalError(`message`).
void MustParseBoolean(const std::string& value, bool& target, const char* message) {
  if (!ParseBoolean(value, target)) throw FatalError(message);
}

}  // namespace

void ReadGlobalOptions(IniFile& ini, Configuration& config) {
  Settings& settings = config.settings;

  const std::string& marks = NextOption(ini, "SectionMark");
  if (marks.empty()) throw FatalError("No section marks given.");
  if (marks.size() != 2) throw FatalError("2 marks required : opening and closing.");
  settings.sectionOpen = marks[0];
  settings.sectionClose = marks[1];

  settings.separator =
      ReadMarkCharacter(NextOption(ini, "Separator"),
                        {"No separator gived.", "Separator must be an ASCII printable char.",
                         "Separator could not be an alphanumeric char."});
  settings.commentChar =
      ReadMarkCharacter(NextOption(ini, "Comments"),
                        {"No comments tag gived.", "Comments tag must be an ASCII printable char.",
                         "Comments tag could not be an alphanumeric char."});

  const std::string& max_cheats = NextOption(ini, "MaxCheatByGame");
  if (NotInteger(max_cheats)) throw FatalError("MaxCheatByGame must be an integer.");
  ParseInteger(max_cheats, settings.maxCheatByGame);

  const std::string& mame_path = NextOption(ini, "MAMEPath");
  std::string reason;
  if (!IsValidPath(mame_path, &reason))
    throw FatalError("MAMEPath must be a valid path.",
                     {"MAMEPath names " + mame_path + ": " + reason});
  settings.mamePath = mame_path + "/";

  ParseExeList(NextOption(ini, "MAMEExe"), settings.mamePath, config.exeList);

  MustParseBoolean(NextOption(ini, "SectionMatch"), settings.sectionMatch,
                   "SectionMatch must be a valid boolean.");
  MustParseBoolean(NextOption(ini, "SectionCase"), settings.sectionCase,
                   "SectionCase must be a valid boolean.");

  const std::string& fix_case = NextOption(ini, "FixCase");
  if (fix_case.empty()) throw FatalError("No case method given for FixCase.");
  std::string method = fix_case.substr(0, 1);
  UpperCase(method);
  settings.fixCase = method[0];
  if (method != "L" && method != "M" && method != "U") {
    throw FatalError("Incorrect case method for FixCase.");
  }

  MustParseBoolean(NextOption(ini, "NoNeoGeo"), settings.noNeoGeo,
                   "NoNeoGeo must be a valid boolean.");
  MustParseBoolean(NextOption(ini, "NeoGeo"), settings.neoGeo, "NeoGeo must be a valid boolean.");

  const std::string& fix_name = NextOption(ini, "FixName");
  if (BadFileName(fix_name)) {
    throw FatalError("FixName must be a correct name, with extension.");
  }
  settings.fixName = fix_name;
  UpperCase(settings.fixName);

  const std::string& fix_tag = NextOption(ini, "FixTag");
  if (BadFixTag(fix_tag, settings)) throw FatalError("Incorrect FixTag. See docs for details.");
  settings.fixTag = fix_tag + " ";

  if (!ParseIgnore(NextOption(ini, "Ignore"), settings)) {
    throw FatalError("Incorrect format for Ignore.");
  }

  ini.ReadLine();
  if (!ini.iniLine.empty()) throw FatalError("Bad options in [Global].");
}

bool ParseBoolean(std::string_view value, bool& target) {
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
  return BadNamePart(value.substr(0, dot), 8) || BadNamePart(value.substr(dot + 1), 3);
}

bool BadNamePart(std::string_view part, std::size_t maxLength) {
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
  if (value.find(',') != 1) return false;
  settings.ignoreField = static_cast<uint8_t>(static_cast<unsigned char>(value[0]) - 48);
  settings.ignoreValue = std::string(value.substr(2));
  return true;
}

}  // namespace lineward
