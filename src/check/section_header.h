#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "config/settings.h"

namespace lineward {

// True when `line` has only codes 0-32 before its first `sectionOpen` and a `sectionClose`.
bool IsSectionHeader(std::string_view line, const Settings& settings);

// The text between the first marks, blanks (not tabs) trimmed; empty if `sectionClose` comes first.
std::string SectionName(std::string_view line, const Settings& settings);
// The same, written into `name` (reusing its storage).
void SectionName(std::string_view line, const Settings& settings, std::string& name);

// The cheat line's text before its first `separator` (or all of it), lower-cased, not trimmed.
std::string CheatGameName(std::string_view line, const Settings& settings);
// The same, written into `name` (reusing its storage).
void CheatGameName(std::string_view line, const Settings& settings, std::string& name);

// True when CheatGameName of `line` equals `gameName`; builds no name.
bool IsCheatOfGame(std::string_view line, std::string_view gameName, const Settings& settings);

// True when `sectionName` fits `gameName`'s description or SectionMatch is off; else it becomes it.
bool CheckSectionName(std::string_view gameName, std::string& sectionName, const Settings& settings,
                      const Catalogue& catalogue);
// The same for the game's entry, looked up already (nullptr: not held).
bool CheckSectionName(const GameEntry* game, std::string& sectionName, const Settings& settings);

}  // namespace lineward
