#pragma once

#include <string>
#include <string_view>

#include "platform/line_reader.h"

namespace lineward {

// The reader state that the section loop and every section reader share.
struct IniFile {
  explicit IniFile(LineReader& reader) : file(reader) {}

  LineReader& file;
  std::string iniLine;     // the one line buffer
  std::string iniSection;  // the current section's name
  int lineNumber = 0;      // of the line last read, from 1
  std::string lineText;    // that line as it stands in the file
  bool pastEnd = false;    // the line last read lies past the end of the file

  // Reads the next line into `iniLine`; past the end it is empty.
  void ReadLine() {
    pastEnd = file.AtEnd();
    file.ReadLine(iniLine);
    ++lineNumber;
    lineText = iniLine;
  }

  // Where the line last read stands, for a hint: "`name`:N: text".
  std::string Position(const std::string& name) const;
};

// The text of header `line` between "[" and the first "]" (or the end), blanks trimmed.
std::string IniSectionName(std::string_view line);

// Leaves only the value of option `key` in `iniLine`; FatalError naming the key found otherwise.
void ReadOption(std::string_view key, std::string& iniLine, std::string_view iniSection);

// The hint of a faulty value: "`key` takes `rule`; found " and `value` as
// ShownValue shows it, then `detail` when given ("; " before it).
std::string AcceptedValueHint(std::string_view key, std::string_view rule, std::string_view value,
                              std::string_view detail = {});

// ReadOption on the current line and section of `ini`.
inline void ReadOption(std::string_view key, IniFile& ini) {
  ReadOption(key, ini.iniLine, ini.iniSection);
}

}  // namespace lineward
