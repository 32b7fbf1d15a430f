#pragma once

#include <cstddef>
#include <string_view>

#include "config/ini_file.h"
#include "config/settings.h"
#include "util/run_counters.h"

namespace lineward {

// Reads the fourteen [GLOBAL] option lines, in their fixed order, and the
// empty line that closes the section, storing each option in
// `config.settings` (and MAMEExe in `config.exeList`) before the next line
// is read. Throws FatalError with the option's message on the first fault.
void ReadGlobalOptions(IniFile& ini, Configuration& config);

// True when `value` is neither "TRUE" nor "FALSE" in any case (blanks
// count); otherwise sets `target` and returns false.
bool ParseBoolean(std::string_view value, bool& target);

// True when `value` is not a name part of 1 to 8 and an extension of 1 to 3
// alphanumeric characters joined by one ".".
bool BadFileName(RunCounters& counters, std::string_view value);

// True when `part` is not 1 to `maxLength` alphanumeric characters.
bool BadNamePart(RunCounters& counters, std::string_view part, std::size_t maxLength);

// True when `value` has fewer than 6 or more than 10 characters, or one
// outside codes 33 to 127, or one equal to a section mark, the separator or
// the comment character of `settings`.
bool BadFixTag(std::string_view value, const Settings& settings);

// True, storing nothing, when the first "," of `value` is not its second
// character. Otherwise sets `settings.ignoreField` (the first character's
// code - 48, in 8 bits) and `settings.ignoreValue` (the text after the ",").
bool ParseIgnore(std::string_view value, Settings& settings);

}  // namespace lineward
