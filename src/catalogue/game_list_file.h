#pragma once

#include <cstddef>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/parent_list.h"
#include "config/settings.h"

namespace lineward {

// A MAMEExe entry that names a game list file (IsGameListName), read
// instead of run. In the "-listfull" pass each of its games goes into the
// catalogue as a "-listfull" line of the same name and description would;
// its parents are kept for the "-listclones" pass: a game's `cloneof`, or
// "neogeo" for a game without one whose `romof` is "neogeo".
class GameListFile {
 public:
  explicit GameListFile(std::string path) : path_(std::move(path)) {}

  // Reads the whole file into `catalogue`, as ReadListFull reads a
  // listing. Throws FatalError("Could not execute MAME.") when the file
  // cannot be opened, is of no game list format, is not well-formed or
  // ends inside a game (the hint gives the file, the line and why),
  // IoFailure when a read fails, and what ReadListFull throws.
  void ReadGames(Catalogue& catalogue, const Settings& settings, std::size_t capacity);

  // The "-listclones" pass: sets the Neo Geo flags of the file's games as
  // "-listclones" lines would, each game's parent before its clones.
  void ReadClones(Catalogue& catalogue) const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  ParentList parents_;
};

}  // namespace lineward
