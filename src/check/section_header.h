#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "config/settings.h"

namespace lineward {

// The catalogue's description of a game that it does not hold.
inline constexpr std::string_view kUnrecognisedGame = "Unrecognised game";

// True when `line` (whose first character is the comment character) is a
// section header: only codes 0-32 between its first character and its first
// `sectionOpen`, and a `sectionClose` somewhere in the line.
bool IsSectionHeader(std::string_view line, const Settings& settings);

// The header's name: the text between the first `sectionOpen` and the first
// `sectionClose`, blanks (not tabs) at both ends dropped; empty when the
// closing mark does not stand after the opening one.
std::string SectionName(std::string_view line, const Settings& settings);
// The same, written into `name` (reusing its storage).
void SectionName(std::string_view line, const Settings& settings, std::string& name);

// The game name of a cheat line: its text before the first `separator` (all
// of it when there is none), lower-cased, not trimmed.
std::string CheatGameName(std::string_view line, const Settings& settings);
// The same, written into `name` (reusing its storage).
void CheatGameName(std::string_view line, const Settings& settings, std::string& name);

// True when the header name `sectionName` fits the catalogue's description of
// `gameName` under the SectionCase / FixCase rule (always true with
// SectionMatch off). On false `sectionName` holds the description, or
// "Unrecognised game" for a game the catalogue does not hold. Throws
// FatalError("Unhandled case method.") for a FixCase other than L, M, U.
bool CheckSectionName(std::string_view gameName, std::string& sectionName, const Settings& settings,
                      const Catalogue& catalogue);

}  // namespace lineward
