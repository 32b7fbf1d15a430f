#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/settings.h"

namespace lineward {

// The catalogue's description of a game that it does not hold.
inline constexpr std::string_view kUnrecognisedGame = "Unrecognised game";

// One game that MAME knows.
struct GameEntry {
  std::string name;         // at most 8 characters, lower case
  std::string description;  // at most 60 characters, case set when stored
  bool isNeoGeo = false;
};

// The games of every configured MAME, in the order in which their names
// first appeared in the "-listfull" listings, with an index by name so that
// building, lookups and removals never walk the list.
//
// (Interface fixed for the check area; the catalogue area owns the
// implementation and may add members.)
class Catalogue {
 public:
  // The entry named exactly `name`, or nullptr.
  const GameEntry* FindGame(std::string_view name) const;
  // The entry's description, or kUnrecognisedGame.
  std::string GameDescription(std::string_view name) const;
  // Whether NoNeoGeo / NeoGeo want the game; false for a game not held.
  bool IsWantedGame(std::string_view name, const Settings& settings) const;
  // Takes the game out; throws FatalError("Unexpected game.") when no entry
  // has that name.
  void RemoveGame(std::string_view name);

  // Appends `entry` at the end; an entry whose name is already held is
  // dropped, so the first one listed stays. No capacity check.
  void Insert(GameEntry entry);
  // Sets the Neo Geo flag of the game `name`; does nothing when not held.
  void SetNeoGeo(std::string_view name, bool is_neo_geo);
  // The number of games held.
  std::size_t size() const { return index_.size(); }
  // True when no game is held.
  bool empty() const { return index_.empty(); }
  // Calls `f(const GameEntry&)` for every game held, in catalogue order.
  template <class F>
  void ForEach(F f) const {
    for (const Slot& slot : slots_)
      if (!slot.removed) f(slot.entry);
  }
  // Releases every game.
  void Clear();

 private:
  struct Slot {
    GameEntry entry;
    bool removed = false;
  };
  // Lets the index be searched with a string_view, without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::vector<Slot> slots_;  // catalogue order; removed games stay as holes
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

// Whether `noNeoGeo` / `neoGeo` of `settings` want a game whose Neo Geo flag
// is `is_neo_geo`.
bool IsWanted(bool is_neo_geo, const Settings& settings);

}  // namespace lineward
