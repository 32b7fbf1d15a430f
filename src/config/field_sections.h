#pragma once

#include <string>
#include <string_view>

#include "config/ini_file.h"
#include "config/settings.h"
#include "util/run_counters.h"

namespace lineward {

// Checks the header `title` ("PAR n", n being the section expected next,
// `config.fieldCount`), reads the section's Name, Type, Len and optional
// Alpha and Option lines into `config.fieldDefs[n]` and raises
// `config.fieldCount`. Throws FatalError on the first fault.
void ReadFieldSection(IniFile& ini, const std::string& title, Configuration& config);

// Reads the next line: false, `target` untouched, when it is empty; else the
// line must be the option `key` with a boolean value, stored in `target`,
// and the result is true. Throws FatalError otherwise.
bool ReadBooleanOption(IniFile& ini, std::string_view key, bool& target);

// Checks the Ignore rule of `config.settings` against the field it names,
// once `config.fieldCount` is the number of sections read. Throws
// FatalError when the field does not exist or the value does not fit it.
void ValidateIgnoreRule(RunCounters& counters, const Configuration& config);

}  // namespace lineward
