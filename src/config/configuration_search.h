#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lineward {

// What the search for the configuration file looks at.
struct ConfigurationPlaces {
  std::string executablePath;                // the program's full path; empty when unknown
  std::optional<std::string> linewardIni;    // LINEWARD_INI
  std::optional<std::string> xdgConfigHome;  // XDG_CONFIG_HOME
  std::optional<std::string> home;           // HOME
};

inline constexpr std::string_view kSystemConfigurationFile = "/etc/lineward.ini";

// The names the configuration file is looked for under, in order. When
// LINEWARD_INI is set and not empty, that name alone. Otherwise the
// executable's path less its extension + ".ini", the same + ".INI" (none
// when the path is unknown); $XDG_CONFIG_HOME/lineward/lineward.ini, or
// $HOME/.config/lineward/lineward.ini when XDG_CONFIG_HOME is unset, empty
// or relative (none when HOME is too); /etc/lineward.ini.
std::vector<std::string> ConfigurationFileNames(const ConfigurationPlaces& places);

// The first of ConfigurationFileNames that exists. One that exists but
// cannot be read (a directory, no permission) is returned all the same, so
// that reading it fails rather than another file being read in its place.
// Throws FatalError("Could not find INI file.") when none exists, with a
// hint for every name tried and one naming the installed example.
std::string FindConfigurationFile(const ConfigurationPlaces& places);

}  // namespace lineward
