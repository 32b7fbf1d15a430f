/*
 * Finds, changes and removes games by name: PositionOf hashes the name, and the index checks a
 * candidate position against the full name in its slot. The index holds positions in the slots and
 * the entries hold views into the texts, so Reset and Clear treat all three together.
 */
#include "catalogue/catalogue.h"

#include "util/fatal_error.h"

namespace lineward {

bool IsWanted(bool is_neo_geo, const Settings& settings) {
  return is_neo_geo ? settings.neoGeo : settings.noNeoGeo;
}

uint32_t Catalogue::PositionOf(std::string_view name) const {
  return index_.Find(NameIndex::Hash(name),
                     [&](uint32_t position) { return slots_[position].Holds(name); });
}

const GameEntry* Catalogue::FindGame(std::string_view name) const {
  const uint32_t position = PositionOf(name);
  return position == NameIndex::kNone ? nullptr : &slots_[position].entry;
}

std::string Catalogue::GameDescription(std::string_view name) const {
  const GameEntry* entry = FindGame(name);
  return std::string(entry == nullptr ? kUnrecognisedGame : entry->description);
}

bool Catalogue::IsWantedGame(std::string_view name, const Settings& settings) const {
  const GameEntry* entry = FindGame(name);
  return entry != nullptr && IsWanted(entry->isNeoGeo, settings);
}

void Catalogue::RemoveGame(std::string_view name) {
  const uint32_t position = PositionOf(name);
  if (position == NameIndex::kNone)
    throw FatalError("Unexpected game.",
                     {"the catalogue holds no game \"" + std::string(name) + "\""});
  index_.Erase(NameIndex::Hash(name), position);
  // The slot stays as a hole, because closing the gap would shift later games whose positions the
  // index holds: with games at 0, 1 and 2, removing 1 leaves the last at 2.
  slots_[position] = Slot{};
}

bool Catalogue::Insert(const GameEntry& entry) {
  if (!Insert(entry.name, [&] { return entry.description; })) return false;
  // The other Insert stores the flag as false and appends, so the new game is the last slot.
  slots_.back().entry.isNeoGeo = entry.isNeoGeo;
  return true;
}

void Catalogue::Reserve(std::size_t games) { index_.Reserve(games); }

void Catalogue::SetNeoGeo(std::string_view name, bool is_neo_geo) {
  const uint32_t position = PositionOf(name);
  if (position != NameIndex::kNone) slots_[position].entry.isNeoGeo = is_neo_geo;
}

void Catalogue::Reset() {
  slots_.Reset();
  index_.Reset();
  texts_.Reset();
}

void Catalogue::Clear() {
  slots_.Clear();
  index_.Clear();
  texts_.Clear();
}

}  // namespace lineward
