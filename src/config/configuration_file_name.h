#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lineward {

// `linewardIni` if not empty, else `executablePath` less its extension + ".ini" (or ".INI").
std::string ConfigurationFileName(std::string_view executablePath,
                                  const std::optional<std::string>& linewardIni);

}  // namespace lineward
