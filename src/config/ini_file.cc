#include "config/ini_file.h"

#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

std::string IniFile::Position(const std::string& name) const {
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
  return std::string(line.substr(first, end > first ? end - first : 0));
}

void ReadOption(std::string_view key, std::string& iniLine, std::string_view iniSection) {
  const std::size_t equals = iniLine.find('=');
  std::string found = equals == std::string::npos ? std::string() : iniLine.substr(0, equals);
  std::string expected(key);
  UpperCase(found);
  UpperCase(expected);
  if (found != expected) {
    throw FatalError("Bad or misplaced option (" + found + ") in section [" +
                     std::string(iniSection) + "]");
  }
  iniLine.erase(0, equals + 1);
}

}  // namespace lineward
