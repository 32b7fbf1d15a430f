#pragma once

#include <string>
#include <string_view>

#include "config/ini_file.h"
#include "config/settings.h"

namespace lineward {

// Reads section `title` ("PAR n", n = `config.fieldCount`) into fieldDefs[n]; FatalError if bad.
void ReadFieldSection(IniFile& ini, const std::string& title, Configuration& config);

// False for an empty next line; else reads option `key` as a boolean into `target` (or FatalError).
bool ReadBooleanOption(IniFile& ini, std::string_view key, bool& target);

// Checks the Ignore rule against the field it names; FatalError when it does not fit.
void ValidateIgnoreRule(const Configuration& config);

}  // namespace lineward
