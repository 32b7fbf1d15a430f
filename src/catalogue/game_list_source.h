#pragma once

#include <string>

#include "catalogue/listing_source.h"
#include "catalogue/parent_list.h"

namespace lineward {

// The game list of a MAMEExe entry that names a game list file
// (IsGameListName), read instead of run. In the "-listfull" pass each of
// its games is one game, its name and description as the file gives them
// (a line end in them made a blank, so that a game stays one line of the
// missing-games list); its parents are kept for the "-listclones" pass: a
// game's `cloneof`, or "neogeo" for a game without one whose `romof` is
// "neogeo", handed on each game's parent first (ParentList).
class GameListSource : public ListingSource {
 public:
  explicit GameListSource(std::string path) : path_(std::move(path)) {}

  // Reads the whole file. Throws FatalError("Could not execute MAME.") when
  // it cannot be opened, is of no game list format, is not well-formed or
  // ends inside a game (the hint gives the file, the line and why), and
  // IoFailure when a read fails.
  void ReadGames(ListingSink& sink) override;
  void ReadClones(ListingSink& sink) override;

 private:
  std::string path_;
  ParentList parents_;
};

}  // namespace lineward
