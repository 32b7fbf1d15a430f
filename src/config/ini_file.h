#pragma once

#include <string>
#include <string_view>

#include "platform/line_reader.h"
#include "util/run_counters.h"

namespace lineward {

// What the section loop and every section reader share while the
// configuration file is read: the file, the one line buffer, the current
// section's name, and the counters that the value tests count in.
struct IniFile {
  LineReader& file;
  RunCounters& counters;
  std::string iniLine;
  std::string iniSection;

  // Reads the next line into `iniLine`; past the end it is empty.
  void ReadLine() { file.ReadLine(iniLine); }
};

// The name of the header `line` (which begins with "["): the text between
// the first "[" and the first "]" (or the line's end), blanks at both ends
// dropped; empty when nothing is left.
std::string IniSectionName(std::string_view line);

// Checks that `iniLine` holds the option `key` (the text before its first
// "=", compared in upper case) and leaves only the value in it. Throws
// FatalError naming the key found and `iniSection` otherwise.
void ReadOption(std::string_view key, std::string& iniLine, std::string_view iniSection);

// ReadOption on the file's current line and section.
inline void ReadOption(std::string_view key, IniFile& ini) {
  ReadOption(key, ini.iniLine, ini.iniSection);
}

}  // namespace lineward
