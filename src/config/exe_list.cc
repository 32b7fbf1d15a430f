#include "config/exe_list.h"

#include "config/game_list_format.h"
#include "config/ini_file.h"
#include "platform/files.h"
#include "util/fatal_error.h"
#include "util/shown_value.h"

namespace lineward {
namespace {

// How the files start that can be run: a DOS executable, an ELF file, a script.
constexpr std::string_view kSignatures[] = {"MZ", "\177E", "#!"};

}  // namespace

void ParseExeList(std::string_view value, const std::string& mamePath,
                  std::vector<ExeEntry>& exeList) {
  exeList.clear();
  std::string_view rest = value;
  while (true) {
    const std::size_t semicolon = rest.find(';');
    const std::string_view entry = rest.substr(0, semicolon);
    std::string reason;
    if (NotExecutable(mamePath, entry, &reason)) {
      throw FatalError(
          std::string(entry) + " must be a valid executable.",
          {"MAMEExe names " + mamePath + std::string(entry) + ": " + reason,
           AcceptedValueHint(
               "MAMEExe",
               "the names of one or more programs, or game list files ending in .xml or "
               ".dat, in MAMEPath, separated by \";\" "
               "with nothing else between them",
               value, "the name " + ShownValue(entry) + " fails")});
    }
    // The name is kept whole, as it was tested: it is started as it stands.
    exeList.push_back(ExeEntry{std::string(entry)});
    if (semicolon == std::string_view::npos) return;
    rest.remove_prefix(semicolon + 1);
  }
}

bool NotExecutable(const std::string& mamePath, std::string_view name, std::string* reason) {
  // Not cut at 255 characters: the probe must test the file that is run.
  std::string path = mamePath;
  path.append(name);
  if (IsGameListName(name)) {
    const std::optional<std::string> start =
        ReadFirstBytes(path, static_cast<int>(kGameListSniffBytes), reason);
    return !start.has_value() || !SniffGameListFormat(*start, reason).has_value();
  }
  const std::optional<std::string> start = ReadFirstBytes(path, 2, reason);
  if (!start.has_value()) return true;
  for (std::string_view signature : kSignatures) {
    if (*start == signature) return false;
  }
  if (reason != nullptr) *reason = "it starts with none of \"MZ\", ELF's or \"#!\"";
  return true;
}

}  // namespace lineward
