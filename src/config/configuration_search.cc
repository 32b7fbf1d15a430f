#include "config/configuration_search.h"

#include <cerrno>

#include "platform/files.h"
#include "util/fatal_error.h"
#include "util/io_failure.h"

namespace lineward {
namespace {

// Where `cmake --install` puts the README and the example configurations.
constexpr std::string_view kExampleDirectory = LINEWARD_DOCDIR;

// `path` without the extension of its last component. A leading point
// (".lineward") starts a name, not an extension.
std::string_view DropExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot <= name_start) return path;
  return path.substr(0, dot);
}

// A variable that names a directory counts only when it is set to an
// absolute path: a relative one would make the file depend on the current
// directory, which may be anybody's.
bool IsAbsolute(const std::optional<std::string>& value) {
  return value.has_value() && !value->empty() && value->front() == '/';
}

std::string Join(const std::string& directory, std::string_view name) {
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

// The user's own configuration file, or empty when neither variable helps.
std::string UserConfigurationFile(const ConfigurationPlaces& places) {
  if (IsAbsolute(places.xdgConfigHome)) return Join(*places.xdgConfigHome, "lineward/lineward.ini");
  if (IsAbsolute(places.home)) return Join(*places.home, ".config/lineward/lineward.ini");
  return {};
}

}  // namespace

std::vector<std::string> ConfigurationFileNames(const ConfigurationPlaces& places) {
  if (places.linewardIni.has_value() && !places.linewardIni->empty()) return {*places.linewardIni};
  std::vector<std::string> names;
  if (!places.executablePath.empty()) {
    // Not cut to 255 characters: a cut path would name another file.
    const std::string base(DropExtension(places.executablePath));
    names.push_back(base + ".ini");
    names.push_back(base + ".INI");
  }
  const std::string user = UserConfigurationFile(places);
  if (!user.empty()) names.push_back(user);
  names.emplace_back(kSystemConfigurationFile);
  return names;
}

std::string FindConfigurationFile(const ConfigurationPlaces& places) {
  const std::vector<std::string> names = ConfigurationFileNames(places);
  for (const std::string& name : names)
    if (NameExists(name)) return name;

  FatalError error("Could not find INI file.");
  const bool named = places.linewardIni.has_value() && !places.linewardIni->empty();
  for (const std::string& name : names)
    error.AddHint(name + (named ? " (LINEWARD_INI)" : "") + ": " + SystemReason(ENOENT));
  error.AddHint("an example configuration for an installed MAME is " +
                std::string(kExampleDirectory) + "/lineward.ini");
  const std::string user = UserConfigurationFile(places);
  if (!named && !user.empty()) error.AddHint("copy it to " + user + " and edit it");
  throw error;
}

}  // namespace lineward
