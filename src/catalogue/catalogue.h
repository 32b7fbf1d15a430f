#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/block_vector.h"
#include "catalogue/name_index.h"
#include "catalogue/text_store.h"
#include "config/settings.h"

namespace lineward {

// The catalogue's description of a game that it does not hold.
inline constexpr std::string_view kUnrecognisedGame = "Unrecognised game";

// One game that MAME knows. Its texts belong to the catalogue and stay
// valid until Clear, also after the game is removed.
struct GameEntry {
  std::string_view name;         // whole, lower case
  std::string_view description;  // whole, case set when stored
  bool isNeoGeo = false;
};

// The games of every configured MAME, in the order in which their names
// first appeared in the "-listfull" listings, with an index by name so that
// building, lookups and removals never walk the list. The games and their
// texts are held in large blocks, so that a game costs no allocation of its
// own and growing copies none.
//
// (Interface fixed for the check area; the catalogue area owns the
// implementation and may add members.)
class Catalogue {
 public:
  // The entry named exactly `name`, or nullptr.
  const GameEntry* FindGame(std::string_view name) const;
  // `GameDescription` and `IsWantedGame` as the system describes them, for
  // tests: the scan looks a game up once (FindGame) for what both answer.
  // The entry's description, or kUnrecognisedGame.
  std::string GameDescription(std::string_view name) const;
  // Whether NoNeoGeo / NeoGeo want the game; false for a game not held.
  bool IsWantedGame(std::string_view name, const Settings& settings) const;
  // Takes the game out; throws FatalError("Unexpected game.") when no entry
  // has that name.
  void RemoveGame(std::string_view name);

  // Appends the game `name` at the end and returns true; returns false and
  // changes nothing when the name is held already (the first one listed
  // stays). The description is `describe()`, asked for a new name only; it
  // may throw, and then nothing is added. No capacity check. A refused
  // allocation leaves the catalogue as it was.
  template <class Describe>
  bool Insert(std::string_view name, Describe describe);
  // Insert of a copy of `entry`.
  bool Insert(const GameEntry& entry);
  // Makes room in the index for `games` games in all, so that taking that
  // many rebuilds it no more (a hint: more still fit).
  void Reserve(std::size_t games);
  // Sets the Neo Geo flag of the game `name`; does nothing when not held.
  void SetNeoGeo(std::string_view name, bool is_neo_geo);
  // The number of games held.
  std::size_t size() const { return index_.size(); }
  // True when no game is held.
  bool empty() const { return index_.size() == 0; }
  // Calls `f(const GameEntry&)` for every game held, in catalogue order.
  template <class F>
  void ForEach(F f) const {
    slots_.ForEach([&](const Slot& slot) {
      if (!slot.removed()) f(slot.entry);
    });
  }
  // Forgets every game but keeps the memory that held them, so that a
  // catalogue filled again and again (the scan's fuzz target fills one for
  // every input) allocates nothing: afterwards it holds and finds what a
  // new catalogue would.
  void Reset();
  // Releases every game, and the memory that held them.
  void Clear();

 private:
  struct Slot {
    GameEntry entry;

    // A held game's name always points at bytes (TextStore::Keep); a
    // removed game's entry is cleared.
    bool removed() const { return entry.name.data() == nullptr; }
    bool Holds(std::string_view name) const { return !removed() && entry.name == name; }
  };

  // The position in `slots_` of the game `name`, or NameIndex::kNone.
  uint32_t PositionOf(std::string_view name) const;

  // Catalogue order; removed games stay as holes. Blocks of about 40 KB.
  BlockVector<Slot, 1024> slots_;
  NameIndex index_;  // name -> position in slots_
  TextStore texts_;  // the names and descriptions
};

template <class Describe>
bool Catalogue::Insert(std::string_view name, Describe describe) {
  const auto held = [&](uint32_t position) { return slots_[position].Holds(name); };
  return index_.Emplace(NameIndex::Hash(name), held, [&] {
    const std::string_view description = describe();
    // Positions are 32 bits: more games than that cannot be held, as when
    // the memory runs out.
    if (slots_.size() >= NameIndex::kNone - 1) throw std::bad_alloc();
    slots_.push_back(Slot{GameEntry{texts_.Keep(name), texts_.Keep(description), false}});
    return static_cast<uint32_t>(slots_.size() - 1);
  });
}

// Whether `noNeoGeo` / `neoGeo` of `settings` want a game whose Neo Geo flag
// is `is_neo_geo`.
bool IsWanted(bool is_neo_geo, const Settings& settings);

}  // namespace lineward
