#include "catalogue/parent_list.h"

#include <optional>
#include <unordered_map>

#include "catalogue/listing_reader.h"

namespace lineward {

namespace {

// How far a chain of parents is followed: real lists are two steps deep;
// this only stops a list whose parents go round in a circle.
constexpr int kMaxChain = 32;

}  // namespace

void ParentList::Add(std::string_view game, std::string_view parent) {
  pairs_.emplace_back(game, parent);
}

void ParentList::Apply(Catalogue& catalogue) const {
  std::unordered_map<std::string_view, std::string_view> parent_of;
  parent_of.reserve(pairs_.size());
  for (const auto& [game, parent] : pairs_) parent_of[game] = parent;

  // The flag `name` ends with: from its own pair when it has one that
  // decides, otherwise the flag it has now; nullopt for a game not held.
  const auto flag_of = [&](std::string_view name) -> std::optional<bool> {
    for (int step = 0; step < kMaxChain; ++step) {
      const auto pair = parent_of.find(name);
      if (pair == parent_of.end()) break;
      if (pair->second == kNeoGeoParent) return true;
      name = pair->second;
    }
    const GameEntry* entry = catalogue.FindGame(name);
    if (entry == nullptr) return std::nullopt;
    return entry->isNeoGeo;
  };

  // Every flag is worked out before any is set, so that the order of the
  // pairs cannot matter.
  std::vector<std::pair<std::string_view, bool>> flags;
  flags.reserve(parent_of.size());
  for (const auto& [game, parent] : parent_of) {
    const std::optional<bool> flag = parent == kNeoGeoParent ? true : flag_of(parent);
    if (flag) flags.emplace_back(game, *flag);
  }
  for (const auto& [game, flag] : flags) catalogue.SetNeoGeo(game, flag);
}

}  // namespace lineward
