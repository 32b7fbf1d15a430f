#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

namespace lineward {

// Replaces `exeList` by the ";"-separated names of `value`; FatalError for the first bad one.
void ParseExeList(std::string_view value, const std::string& mamePath,
                  std::vector<ExeEntry>& exeList);

// True unless `mamePath` + `name` opens and starts with "MZ", 0x7F "E" or "#!", or, for a
// game list file (IsGameListName), opens and is one of the game list formats; then `reason`,
// when given, says why.
bool NotExecutable(const std::string& mamePath, std::string_view name,
                   std::string* reason = nullptr);

}  // namespace lineward
