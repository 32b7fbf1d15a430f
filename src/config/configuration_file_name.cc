#include "config/configuration_file_name.h"

#include "platform/files.h"

namespace lineward {
namespace {

// `path` without the extension of its last component. A leading point
// (".lineward") starts a name, not an extension.
std::string_view DropExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot <= name_start) return path;
  return path.substr(0, dot);
}

}  // namespace

std::string ConfigurationFileName(std::string_view executablePath,
                                  const std::optional<std::string>& linewardIni) {
  if (linewardIni.has_value() && !linewardIni->empty()) return *linewardIni;
  if (executablePath.empty()) return {};
  // The name is not cut to 255 characters: a cut path would name another
  // file, and the name is only used to open the file.
  const std::string base(DropExtension(executablePath));
  const std::string lower = base + ".ini";
  if (ReadFirstBytes(lower, 0).has_value()) return lower;
  return base + ".INI";
}

}  // namespace lineward
