#pragma once

#include <optional>
#include <string_view>

namespace lineward {

// The option and argument that ask MAME for the games of the Neo Geo driver.
inline constexpr std::string_view kListBrothers = "-listbrothers";
inline constexpr std::string_view kListBrothersOf = "neogeo";

// One line of a "-listbrothers" listing (after its heading): the driver's
// source file, a game, and its parent; views into the line.
struct ListBrothersLine {
  std::string_view game;
  std::string_view parent;
};

// The game and parent of a "-listbrothers" line; nullopt when the line
// names no parent (a BIOS, a game that is no clone) or is not of three
// words.
std::optional<ListBrothersLine> ParseListBrothersLine(std::string_view line);

}  // namespace lineward
