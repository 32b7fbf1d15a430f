#pragma once

#include <cstddef>

namespace lineward {

// What the catalogue phase tells as it goes, in this order; the run shows
// it on the screen.
class CatalogueProgress {
 public:
  virtual ~CatalogueProgress() = default;

  // The games' listings are about to be read, before any MAME starts, so
  // that what MAME writes on standard error comes after what is shown.
  virtual void ReadingGames() = 0;
  // The phase waits for a MAME: what was told so far is to be seen.
  virtual void Waiting() = 0;
  // The listings named `games` games.
  virtual void FoundGames(std::size_t games) = 0;
  // The clones' listings are about to be read.
  virtual void ReadingClones() = 0;
  // The phase has ended.
  virtual void ClonesDone() = 0;
};

}  // namespace lineward
