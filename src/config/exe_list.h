#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

namespace lineward {

// An executable's name is stored cut to this many characters.
inline constexpr std::size_t kExeNameCapacity = 12;

// Replaces `exeList` by the ";"-separated names of `value`; FatalError for the first bad one.
void ParseExeList(std::string_view value, const std::string& mamePath,
                  std::vector<ExeEntry>& exeList);

// True unless `mamePath` + `name` opens and starts with "MZ", 0x7F "E" or "#!".
bool NotExecutable(const std::string& mamePath, std::string_view name);

}  // namespace lineward
