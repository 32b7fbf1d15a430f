#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

namespace lineward {

// An executable's name is stored cut to this many characters.
inline constexpr std::size_t kExeNameCapacity = 12;

// Replaces `exeList` by one entry per ";"-separated name of the MAMEExe
// `value`, in order, each tested in full and stored cut to 12 characters.
// Throws FatalError(name + " must be a valid executable.") for the first
// name that NotExecutable rejects; an empty name (an empty value, ";;", a
// trailing ";") is always rejected.
void ParseExeList(std::string_view value, const std::string& mamePath,
                  std::vector<ExeEntry>& exeList);

// True when `mamePath` + `name` is not an executable file: it cannot be
// opened, is a directory, or its first two bytes are not "MZ", 0x7F "E"
// (ELF) or "#!" (a script). Throws IoFailure when reading it fails.
bool NotExecutable(const std::string& mamePath, std::string_view name);

}  // namespace lineward
