#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lineward {

// The configuration file's name. `linewardIni` (the LINEWARD_INI variable)
// wins when set and not empty. Otherwise it is `executablePath` with its
// extension, if any, dropped and ".ini" appended, or ".INI" when no ".ini"
// file can be opened. Empty when `executablePath` is empty (the system could
// not tell), which no file can be opened under.
std::string ConfigurationFileName(std::string_view executablePath,
                                  const std::optional<std::string>& linewardIni);

}  // namespace lineward
