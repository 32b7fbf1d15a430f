/*
 * Builds the error for a catalogue that cannot take every game and words it for the user. Hints
 * picks between two messages by the flag that MemoryRefused sets, so the way the object was made
 * decides what is shown.
 */
#include "catalogue/too_many_games.h"

#include "util/text.h"

namespace lineward {

TooManyGames TooManyGames::MemoryRefused(std::size_t games_found,
                                         std::optional<std::size_t> capacity) {
  TooManyGames error;
  error.games_found_ = games_found;
  error.capacity_ = capacity;
  error.memory_refused_ = true;
  return error;
}

std::vector<std::string> TooManyGames::Hints() const {
  const std::string found = Decimal(games_found_);
  // Dereferencing `capacity_` needs no check here: the flag is false only in objects from the
  // public constructor, which sets a bound.
  if (!memory_refused_) {
    return {"the MAME listings name more than " + Decimal(*capacity_) + " games (" + found +
                " found so far), the bound that LINEWARD_MAXGAMES sets",
            "the catalogue has no bound of its own: unset LINEWARD_MAXGAMES, or raise it, to "
            "take every game"};
  }
  const std::string bound =
      capacity_ ? "below the bound of " + Decimal(*capacity_) + " games that LINEWARD_MAXGAMES sets"
                : "with no bound set (LINEWARD_MAXGAMES=N sets one)";
  return {"the system refused memory for the catalogue after " + found + " games, " + bound};
}

}  // namespace lineward
