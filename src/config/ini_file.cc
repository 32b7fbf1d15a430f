/*
 * Takes configuration lines apart and words the hints for faulty ones. ReadOption checks the key
 * and cuts the shared line buffer down to the value, which the caller then tests; a refused value
 * goes into AcceptedValueHint. Position tells where the line stands.
 */
#include "config/ini_file.h"

#include "util/fatal_error.h"
#include "util/shown_value.h"
#include "util/text.h"

namespace lineward {

std::string IniFile::Position(const std::string& name) const {
  // Shows `lineText`, since ReadOption may already have cut the key off `iniLine`.
  const std::string where = name + ":" + Decimal(lineNumber) + ": ";
  return pastEnd ? where + "the file ends before this line" : where + lineText;
}

std::string IniSectionName(std::string_view line) {
  std::size_t first = line.find('[');
  if (first == std::string_view::npos) return {};
  ++first;
  while (first < line.size() && line[first] == ' ') ++first;
  std::size_t end = line.find(']', first);  // one past the name's last character
  if (end == std::string_view::npos) end = line.size();
  while (end > first && line[end - 1] == ' ') --end;
  // "[ GLOBAL ] text" gives "GLOBAL"; a header with only blanks between its brackets gives an
  // empty name.
  return std::string(line.substr(first, end > first ? end - first : 0));
}

std::string AcceptedValueHint(std::string_view key, std::string_view rule, std::string_view value,
                              std::string_view detail) {
  std::string hint =
      std::string(key) + " takes " + std::string(rule) + "; found " + ShownValue(value);
  if (!detail.empty()) hint += "; " + std::string(detail);
  return hint;
}

void ReadOption(std::string_view key, std::string& iniLine, std::string_view iniSection) {
  const std::size_t equals = iniLine.find('=');
  // Without "=" the key found is empty and so cannot match an option's name.
  std::string found = equals == std::string::npos ? std::string() : iniLine.substr(0, equals);
  std::string expected(key);
  UpperCase(expected);
  std::string found_upper = found;
  UpperCase(found_upper);
  if (found_upper != expected) {
    std::string what = "the key " + ShownValue(found);
    if (iniLine.empty()) {
      what = "an empty line";
    } else if (equals == std::string::npos) {
      what = "a line without \"=\"";
    }
    throw FatalError("Bad or misplaced option (" + found_upper + ") in section [" +
                         std::string(iniSection) + "]",
                     {"this line must be the option " + std::string(key) + "=..., the next of [" +
                      std::string(iniSection) +
                      "] in its fixed order, with no other line before it (keys in any case, "
                      "no blank before \"=\"); found " +
                      what});
  }
  // Only the first "=" is cut away with the key, so "FixTag=a=b" leaves "a=b".
  iniLine.erase(0, equals + 1);
}

}  // namespace lineward
