#pragma once

#include <string>
#include <string_view>

namespace lineward {

// `name` as a full path: the current directory `cwd` in front of a relative
// name, "." components dropped, ".." resolved against the component before
// it. Exposed for testing.
std::string FullPath(std::string_view name, std::string_view cwd);

// FullPath with the letters upper-cased. Exposed for testing.
std::string ExpandFileName(std::string_view name, std::string_view cwd);

// Throws FatalError("You can not fix " + cheatFileName + " : Conflict with
// FixName.") when the corrected file would be the cheat file: the two names
// expand to the same full path, or an existing file named `fixName` is the
// cheat file itself (a link, a case-insensitive file system).
// `cheatFileTyped` is the name as typed, `cheatFileName` upper-cased.
void CheckNameConflict(const std::string& fixName, const std::string& cheatFileTyped,
                       const std::string& cheatFileName);

}  // namespace lineward
