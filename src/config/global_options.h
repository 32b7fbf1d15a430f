#pragma once

#include <cstddef>
#include <string_view>

#include "config/ini_file.h"
#include "config/settings.h"

namespace lineward {

// Reads the fourteen [GLOBAL] options and the closing empty line; FatalError on the first fault.
void ReadGlobalOptions(IniFile& ini, Configuration& config);

// Sets `target` when `value` is "TRUE" or "FALSE" in any case and gives true;
// false, `target` left alone, for anything else.
bool ParseBoolean(std::string_view value, bool& target);

// True unless `value` is a name part of 1 to 8 and an extension of 1 to 3 alphanumerics.
bool BadFileName(std::string_view value);

// True unless `part` is 1 to `maxLength` alphanumeric characters.
bool BadNamePart(std::string_view part, std::size_t maxLength);

// True unless `value` is 6 to 10 of codes 33-127, none a mark, separator or comment character.
bool BadFixTag(std::string_view value, const Settings& settings);

// Sets the Ignore rule and gives true when the first "," of `value` is its
// second character; false, nothing stored, otherwise.
bool ParseIgnore(std::string_view value, Settings& settings);

}  // namespace lineward
