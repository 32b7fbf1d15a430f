#include "catalogue/catalogue.h"

#include <utility>

#include "util/fatal_error.h"

namespace lineward {

bool IsWanted(bool is_neo_geo, const Settings& settings) {
  return is_neo_geo ? settings.neoGeo : settings.noNeoGeo;
}

const GameEntry* Catalogue::FindGame(std::string_view name) const {
  auto found = index_.find(name);
  return found == index_.end() ? nullptr : &slots_[found->second].entry;
}

std::string Catalogue::GameDescription(std::string_view name) const {
  const GameEntry* entry = FindGame(name);
  return entry == nullptr ? std::string(kUnrecognisedGame) : entry->description;
}

bool Catalogue::IsWantedGame(std::string_view name, const Settings& settings) const {
  const GameEntry* entry = FindGame(name);
  return entry != nullptr && IsWanted(entry->isNeoGeo, settings);
}

void Catalogue::RemoveGame(std::string_view name) {
  auto found = index_.find(name);
  if (found == index_.end()) throw FatalError("Unexpected game.");
  Slot& slot = slots_[found->second];
  slot.removed = true;
  slot.entry = GameEntry{};
  index_.erase(found);
}

void Catalogue::Insert(GameEntry entry) {
  if (!index_.try_emplace(entry.name, slots_.size()).second) return;
  slots_.push_back(Slot{std::move(entry), false});
}

void Catalogue::SetNeoGeo(std::string_view name, bool is_neo_geo) {
  auto found = index_.find(name);
  if (found != index_.end()) slots_[found->second].entry.isNeoGeo = is_neo_geo;
}

void Catalogue::Clear() {
  slots_.clear();
  index_.clear();
}

}  // namespace lineward
