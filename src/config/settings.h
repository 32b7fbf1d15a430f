#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lineward {

// The values of the fourteen [GLOBAL] options. Every field keeps its zero
// value when the configuration file has no [GLOBAL] section.
struct Settings {
  char sectionOpen = 0;
  char sectionClose = 0;
  char separator = 0;
  char commentChar = 0;
  int32_t maxCheatByGame = 0;
  std::string mamePath;  // the MAMEPath value followed by "/"
  bool sectionMatch = false;
  bool sectionCase = false;
  char fixCase = 0;  // 'L', 'M' or 'U' once read
  bool noNeoGeo = false;
  bool neoGeo = false;
  std::string fixName;      // upper case
  std::string fixTag;       // the FixTag value followed by one blank
  uint8_t ignoreField = 0;  // 0: no Ignore rule
  std::string ignoreValue;
};

// One MAME executable named by MAMEExe: its name as written.
struct ExeEntry {
  std::string name;
};

// Field types of a [PAR n] section.
enum FieldType : uint8_t { kNoType = 0, kString = 1, kInt = 2, kHexa = 3 };

// The definition of one field of a cheat line.
struct FieldDef {
  std::string Name;
  uint8_t Type = kNoType;
  uint32_t Len = 0;  // 0 to 2147483647
  bool Alpha = false;
  bool Option = false;
};

// Everything the configuration file gives the later phases.
struct Configuration {
  Settings settings;
  std::vector<ExeEntry> exeList;
  // Entries 1 to 9; entry 0 is unused so that field n is fieldDefs[n].
  std::array<FieldDef, 10> fieldDefs{};
  // The number of [PAR n] sections read, 1 to 9.
  uint8_t fieldCount = 0;
};

}  // namespace lineward
