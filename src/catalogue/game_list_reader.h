#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/game_list_format.h"

namespace lineward {

// One game of a game list file, as the file gives it (entities and escapes
// decoded). The views are valid only during the call that hands it out.
struct ListedGame {
  std::string_view name;
  std::string_view description;  // empty when the game has none
  std::string_view cloneof;      // empty when the game names none
  std::string_view romof;        // empty when the game names none
};

// Where a reader hands each game, in file order, once the whole game is read.
using GameSink = std::function<void(const ListedGame&)>;

// A game list file that is not well-formed, ends inside a game, or is of
// none of the formats: `line` (from 1) says where, what() why.
class GameListFault : public std::runtime_error {
 public:
  GameListFault(int64_t line, const std::string& reason)
      : std::runtime_error(reason), line_(line) {}
  int64_t line() const { return line_; }

 private:
  int64_t line_;
};

// Reads a game list file that arrives in pieces of any size: each piece is
// read as it comes, so memory does not grow with the file.
class GameListReader {
 public:
  virtual ~GameListReader() = default;
  // Reads the next piece of the file. Throws GameListFault for a fault in
  // the file, and whatever the sink throws.
  virtual void Feed(std::string_view bytes) = 0;
  // The file has ended. Throws GameListFault when it ends inside a game or
  // before its last element or block is closed.
  virtual void Finish() = 0;
};

// A reader of the format `format` that hands its games to `sink`.
std::unique_ptr<GameListReader> MakeGameListReader(GameListFormat format, GameSink sink);

}  // namespace lineward
