// A [PAR n] section defines field n of a cheat line: Name, Type and Len
// always, then Alpha and Option, each of which an empty line (or the end of
// the file) may replace, ending the section. The Ignore rule of [GLOBAL] is
// checked against its field only once every section has been read, since
// [GLOBAL] may come first.

#include "config/field_sections.h"

#include <cstdint>

#include "config/global_options.h"
#include "util/fatal_error.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {
namespace {

// Checks the header of a [PAR n] section; gives n.
uint8_t CheckSectionTitle(const std::string& title, uint8_t expected) {
  if (title.size() != 5) throw FatalError("Bad section - " + title);
  const int number = static_cast<unsigned char>(title[4]) - '0';
  if (number < 1 || number > 9) throw FatalError("Bad section number - " + title);
  if (number != expected) throw FatalError("Bad section order - " + title);
  std::string word = title.substr(0, 4);
  UpperCase(word);
  if (word != "PAR ") throw FatalError("Bad section title - " + word);
  return static_cast<uint8_t>(number);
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
    throw FatalError("Invalid type - " + ini.iniLine + " in section " + digit);
  }

  ini.ReadLine();
  ReadOption("Len", ini);
  int32_t length = 0;
  if (!ParseInteger(ini.iniLine, length)) {
    throw FatalError("Invalid Len value - " + ini.iniLine + " in section " + digit);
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
    UpperCase(ini.iniLine);
    throw FatalError("Bad boolean value - " + ini.iniLine);
  }
  return true;
}

void ValidateIgnoreRule(const Configuration& config) {
  const Settings& settings = config.settings;
  if (settings.ignoreField > config.fieldCount) throw FatalError("Bad Par section for Ignore.");
  if (settings.ignoreField == 0) return;
  const FieldDef& def = config.fieldDefs[settings.ignoreField];
  const std::string& value = settings.ignoreValue;
  uint64_t excess = 0;
  if (TooLong(value, def.Len, excess)) throw FatalError("Ignore : Too long value.");
  if (HasBadChars(value)) throw FatalError("Ignore : Bad chars.");
  if (def.Type == kInt && NotInteger(value)) {
    throw FatalError("Ignore : Not an integer.");
  }
  if (def.Type == kHexa && NotHexa(value)) throw FatalError("Ignore : Not an hexa.");
  if (def.Alpha && NotAlphanumeric(value)) {
    throw FatalError("Ignore : Not an alphanumeric string.");
  }
}

}  // namespace lineward
