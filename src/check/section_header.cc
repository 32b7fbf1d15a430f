// Section headers: a comment line carrying a game's description between the
// two section marks. The header does not name the game; the first cheat line
// of the section does, and its description in the catalogue is what the
// header is compared with.

#include "check/section_header.h"

#include <cstddef>

#include "config/case_method.h"
#include "util/text.h"

namespace lineward {

bool IsSectionHeader(std::string_view line, const Settings& settings) {
  const std::size_t open = line.find(settings.sectionOpen);
  if (open == std::string_view::npos) return false;
  // The comment character itself (position 0) is not judged here.
  for (std::size_t i = 1; i < open; ++i)
    if (static_cast<unsigned char>(line[i]) > 32) return false;
  return line.find(settings.sectionClose) != std::string_view::npos;
}

std::string_view SectionName(std::string_view line, const Settings& settings) {
  const std::size_t open = line.find(settings.sectionOpen);
  // The last closing mark: a description may hold the marks itself.
  const std::size_t close = line.rfind(settings.sectionClose);
  if (open == std::string_view::npos || close == std::string_view::npos) return line.substr(0, 0);
  std::size_t begin = open + 1;
  while (begin < line.size() && line[begin] == ' ') ++begin;
  std::size_t end = close;  // one past the name's last character
  while (end > 0 && line[end - 1] == ' ') --end;
  // A closing mark at or before the opening one leaves end <= begin.
  return end > begin ? line.substr(begin, end - begin) : line.substr(0, 0);
}

std::string_view CheatGameText(std::string_view line, const Settings& settings) {
  return line.substr(0, line.find(settings.separator));
}

void CheatGameName(std::string_view line, const Settings& settings, std::string& name) {
  name.assign(CheatGameText(line, settings));
  LowerCase(name);
}

// The game name holds no separator, so comparing within its length finds
// both a different character and a separator there.
bool IsCheatOfGame(std::string_view line, std::string_view gameName, const Settings& settings) {
  const std::size_t length = gameName.size();
  if (line.size() < length || (line.size() > length && line[length] != settings.separator))
    return false;
  // Most lines spell the game as the one before them did.
  if (line.substr(0, length) == gameName) return true;
  for (std::size_t i = 0; i < length; ++i)
    if (ToLower(line[i]) != ToLower(gameName[i])) return false;
  return true;
}

bool CheckSectionName(std::string_view gameName, std::string& sectionName, const Settings& settings,
                      const Catalogue& catalogue) {
  return CheckSectionName(catalogue.FindGame(gameName), sectionName, settings);
}

// The catalogue's description of a game it does not hold is
// kUnrecognisedGame, so under M a header of exactly that text passes for
// such a game.
bool CheckSectionName(const GameEntry* game, std::string& sectionName, const Settings& settings) {
  if (!settings.sectionMatch) return true;
  const std::string_view expected =
      game == nullptr ? kUnrecognisedGame : std::string_view(game->description);
  if (SameUnderCaseMethod(sectionName, expected, settings)) return true;
  sectionName.assign(expected);
  return false;
}

}  // namespace lineward
