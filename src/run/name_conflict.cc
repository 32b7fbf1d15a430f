/*
 * Stops a run whose corrected file would overwrite the cheat file it reads. Names are first made
 * into full paths by text alone and compared in upper case; then the file system is asked, which
 * also finds links. FixCheatFile runs this before it creates the corrected file.
 */
#include "run/name_conflict.h"

#include <vector>

#include "platform/files.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

// With cwd "/home/a", "../b/./c" gives "/home/b/c"; an empty name gives cwd itself.
std::string FullPath(std::string_view name, std::string_view cwd) {
  std::string whole;
  if (name.empty() || name.front() != '/') whole.append(cwd).append("/");
  whole.append(name);
  // These views point into `whole`, which must stay unchanged until the path is joined.
  std::vector<std::string_view> parts;
  std::string_view rest = whole;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // Without the npos case, npos + 1 would wrap to 0 and the loop would never end.
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root ".." has nothing to remove, so "/.." stays "/".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string path;
  for (std::string_view part : parts) path.append("/").append(part);
  if (path.empty()) path.push_back('/');
  return path;
}

std::string ExpandFileName(std::string_view name, std::string_view cwd) {
  std::string path = FullPath(name, cwd);
  UpperCase(path);
  return path;
}

void CheckNameConflict(const std::string& fixName, const std::string& cheatFileTyped,
                       const std::string& cheatFileName) {
  const std::string cwd = CurrentDirectory();
  const std::string message = "You can not fix " + cheatFileName + " : Conflict with FixName.";
  const std::string both = "the corrected file " + FullPath(fixName, cwd) + " and the cheat file " +
                           FullPath(cheatFileTyped, cwd);
  if (ExpandFileName(fixName, cwd) == ExpandFileName(cheatFileName, cwd))
    throw FatalError(message, {both + " are one name (compared in upper case)"});
  // The system is asked with the typed name, since the upper-cased one may name no file.
  if (SameFile(fixName, cheatFileTyped)) throw FatalError(message, {both + " are the same file"});
}

}  // namespace lineward
