#include "config/exe_list.h"

#include "platform/files.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

void ParseExeList(std::string_view value, const std::string& mamePath,
                  std::vector<ExeEntry>& exeList) {
  exeList.clear();
  std::string_view rest = value;
  while (true) {
    const std::size_t semicolon = rest.find(';');
    const std::string_view entry = rest.substr(0, semicolon);
    if (NotExecutable(mamePath, entry)) {
      throw FatalError(std::string(entry) + " must be a valid executable.");
    }
    exeList.push_back(ExeEntry{CutString(entry, kExeNameCapacity)});
    if (semicolon == std::string_view::npos) return;
    rest.remove_prefix(semicolon + 1);
  }
}

bool NotExecutable(const std::string& mamePath, std::string_view name) {
  std::string path = mamePath;
  AppendCut(path, name);
  const std::optional<std::string> start = ReadFirstBytes(path, 2);
  if (!start.has_value()) return true;
  return *start != "MZ" && *start != "\x7F" "E" && *start != "#!";
}

}  // namespace lineward
