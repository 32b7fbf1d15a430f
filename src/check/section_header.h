#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "config/settings.h"

namespace lineward {

// True when `line` has only codes 0-32 before its first `sectionOpen` and a `sectionClose`.
bool IsSectionHeader(std::string_view line, const Settings& settings);

// The text between the first `sectionOpen` and the last `sectionClose`,
// blanks (not tabs) trimmed; empty if no `sectionClose` comes after the
// opening mark. A part of `line` (an empty one for no name).
std::string_view SectionName(std::string_view line, const Settings& settings);

// The part of the cheat line that names its game: the text before its
// first `separator`, or all of it; not trimmed.
std::string_view CheatGameText(std::string_view line, const Settings& settings);
// CheatGameText of `line`, lower-cased, written into `name` (reusing its storage).
void CheatGameName(std::string_view line, const Settings& settings, std::string& name);

// True when CheatGameName of `line` equals `gameName` lowered (a game name,
// or another line's CheatGameText); builds no name.
bool IsCheatOfGame(std::string_view line, std::string_view gameName, const Settings& settings);

// True when `sectionName` fits `gameName`'s description or SectionMatch is off; else it becomes it.
// For tests: the scan has the game's entry at hand and calls the form below.
bool CheckSectionName(std::string_view gameName, std::string& sectionName, const Settings& settings,
                      const Catalogue& catalogue);
// The same for the game's entry, looked up already (nullptr: not held).
bool CheckSectionName(const GameEntry* game, std::string& sectionName, const Settings& settings);

}  // namespace lineward
