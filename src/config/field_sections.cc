// A [PAR n] section defines field n of a cheat line: Name, Type and Len
// always, then Alpha and Option, each of which an empty line (or the end of
// the file) may replace, ending the section. The Ignore rule of [GLOBAL] is
// checked against its field only once every section has been read, since
// [GLOBAL] may come first.

#include "config/field_sections.h"

#include <cstdint>

#include "config/global_options.h"
#include "config/ini_file.h"
#include "util/fatal_error.h"
#include "util/shown_value.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {
namespace {

// Checks the header of a [PAR n] section; gives n.
uint8_t CheckSectionTitle(const std::string& title, uint8_t expected) {
  const auto fault = [&title, expected](const std::string& message) {
    const std::string next = Decimal(expected);
    return FatalError(message, {"a section other than [GLOBAL] is [PAR 1] to [PAR 9] (\"PAR\", "
                                "one blank, the field's number), each once and in order, so "
                                "the next one here is [PAR " +
                                next + "]; found the name " + ShownValue(title)});
  };
  if (title.size() != 5) throw fault("Bad section - " + title);
  const int number = static_cast<unsigned char>(title[4]) - '0';
  if (number < 1 || number > 9) throw fault("Bad section number - " + title);
  if (number != expected) throw fault("Bad section order - " + title);
  std::string word = title.substr(0, 4);
  UpperCase(word);
  if (word != "PAR ") throw fault("Bad section title - " + word);
  return static_cast<uint8_t>(number);
}

// "field 2 (Name "Address")", for the hints of the Ignore rule.
std::string FieldNamed(int number, const FieldDef& def) {
  return "field " + Decimal(number) + " (Name " + ShownValue(def.Name) + ")";
}

// The field type named by `value` (upper-cased in place), or kNoType.
uint8_t FieldTypeOf(std::string& value) {
  UpperCase(value);
  if (value == "STRING") return kString;
  if (value == "INT") return kInt;
  if (value == "HEXA") return kHexa;
  return kNoType;
}

}  // namespace

void ReadFieldSection(IniFile& ini, const std::string& title, Configuration& config) {
  const uint8_t number = CheckSectionTitle(title, config.fieldCount);
  const std::string digit(1, static_cast<char>('0' + number));
  FieldDef& def = config.fieldDefs[number];
  def = FieldDef{};

  ini.ReadLine();
  ReadOption("Name", ini);
  def.Name = ini.iniLine;

  ini.ReadLine();
  ReadOption("Type", ini);
  def.Type = FieldTypeOf(ini.iniLine);
  if (def.Type == kNoType) {
    throw FatalError(
        "Invalid type - " + ini.iniLine + " in section " + digit,
        {AcceptedValueHint("Type", "STRING, INT or HEXA, in any case, and nothing else",
                           ini.lineText.substr(ini.lineText.find('=') + 1))});
  }

  ini.ReadLine();
  ReadOption("Len", ini);
  int32_t length = 0;
  if (!ParseInteger(ini.iniLine, length)) {
    throw FatalError("Invalid Len value - " + ini.iniLine + " in section " + digit,
                     {AcceptedValueHint("Len",
                                        "a whole number, the most characters the field may hold, "
                                        "in decimal or in hexadecimal after \"$\", blanks only "
                                        "before it",
                                        ini.iniLine)});
  }
  // A number from 0 up is taken as written (300 is 300); of a negative one
  // only the lowest eight bits count (-1 is 255).
  def.Len = length >= 0 ? static_cast<uint32_t>(length) : static_cast<uint32_t>(length) & 0xFF;

  if (ReadBooleanOption(ini, "Alpha", def.Alpha)) ReadBooleanOption(ini, "Option", def.Option);
  ++config.fieldCount;
}

bool ReadBooleanOption(IniFile& ini, std::string_view key, bool& target) {
  ini.ReadLine();
  if (ini.iniLine.empty()) return false;
  ReadOption(key, ini);
  if (!ParseBoolean(ini.iniLine, target)) {
    const std::string hint = AcceptedValueHint(
        key, "TRUE or FALSE, in any case, and nothing else (or an empty line in its place)",
        ini.iniLine);
    UpperCase(ini.iniLine);
    throw FatalError("Bad boolean value - " + ini.iniLine, {hint});
  }
  return true;
}

void ValidateIgnoreRule(const Configuration& config) {
  const Settings& settings = config.settings;
  const int field = settings.ignoreField;
  if (field > config.fieldCount) {
    throw FatalError(
        "Bad Par section for Ignore.",
        {"Ignore names a field by its [PAR n] section, 1 to " + Decimal(config.fieldCount) +
         " in this file (0: no rule); found the field character " +
         ShownValue(std::string(1, static_cast<char>(field + '0')))});
  }
  if (field == 0) return;
  const FieldDef& def = config.fieldDefs[field];
  const std::string& value = settings.ignoreValue;
  const std::string found = "; found " + ShownValue(value);
  uint64_t excess = 0;
  if (TooLong(value, def.Len, excess)) {
    throw FatalError("Ignore : Too long value.",
                     {FieldNamed(field, def) + " holds at most " + Characters(def.Len) +
                      " (its Len)" + found + ", " + Characters(value.size())});
  }
  if (HasBadChars(value)) {
    throw FatalError("Ignore : Bad chars.",
                     {"a value to ignore holds characters of codes 32 to 127 only" + found});
  }
  if (def.Type == kInt && NotInteger(value)) {
    throw FatalError("Ignore : Not an integer.",
                     {FieldNamed(field, def) +
                      " is of Type INT: a whole number, in decimal or in hexadecimal after "
                      "\"$\"" +
                      found});
  }
  if (def.Type == kHexa && NotHexa(value)) {
    throw FatalError("Ignore : Not an hexa.",
                     {FieldNamed(field, def) + " is of Type HEXA: hexadecimal digits" + found});
  }
  if (def.Alpha && NotAlphanumeric(value)) {
    throw FatalError(
        "Ignore : Not an alphanumeric string.",
        {FieldNamed(field, def) + " is Alpha: letters, digits, \"-\" and \"_\" only" + found});
  }
}

}  // namespace lineward
