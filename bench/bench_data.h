#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lineward::bench {

// One generated machine of the stand-in MAME.
struct BenchGame {
  std::string name;         // 3 to 8 characters, lower case, unique
  std::string description;  // mixed case, as MAME prints it
  std::string parent;       // empty, or the game this one is a clone of
};

// `count` games in MAME's order (sorted by name), about a third of them
// clones. The same `count` always gives the same games.
std::vector<BenchGame> MakeGames(std::size_t count);

// Writes the stand-in MAME into `dir`: the script `mame`, which `cat`s
// `listfull.txt` or `listclones.txt` (also written) as a real MAME prints
// its listings. Throws std::runtime_error when a file cannot be written.
void WriteStandInMame(const std::string& dir, const std::vector<BenchGame>& games);

// Writes the configuration of the classic colon-separated database, its
// MAME being the stand-in in `mame_dir`. Throws std::runtime_error on failure.
void WriteConfiguration(const std::string& path, const std::string& mame_dir);

// The line ends of a generated cheat database.
enum class LineEnds { kCrLf, kLf };

// Writes a cheat database of about `bytes` bytes with `line_ends`:
// sections of 5 to 40 cheat lines for the games of `games` (taken in a
// shuffled order, again from the start when all have had a section),
// comments and empty lines between them, about one cheat line in ten
// faulty. Throws std::runtime_error on failure.
void WriteCheatDatabase(const std::string& path, const std::vector<BenchGame>& games,
                        uint64_t bytes, LineEnds line_ends = LineEnds::kCrLf);

}  // namespace lineward::bench
