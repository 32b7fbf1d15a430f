#include "catalogue/parent_list.h"

#include <cstddef>
#include <unordered_map>

namespace lineward {

void ParentList::Add(std::string_view game, std::string_view parent) {
  pairs_.emplace_back(game, parent);
}

void ParentList::ForEachParentFirst(
    const std::function<void(std::string_view game, std::string_view parent)>& take) const {
  // Each game's last pair, and whether it has been handed on.
  struct Last {
    std::size_t pair;
    bool done;
  };
  std::unordered_map<std::string_view, Last> last;
  last.reserve(pairs_.size());
  for (std::size_t i = 0; i < pairs_.size(); ++i) last[pairs_[i].first] = Last{i, false};

  std::vector<std::size_t> chain;  // a game's pair, then its parent's, and so on
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    for (auto at = last.find(pairs_[i].first); at != last.end() && !at->second.done;
         at = last.find(pairs_[at->second.pair].second)) {
      at->second.done = true;
      chain.push_back(at->second.pair);
    }
    for (auto pair = chain.rbegin(); pair != chain.rend(); ++pair)
      take(pairs_[*pair].first, pairs_[*pair].second);
    chain.clear();
  }
}

}  // namespace lineward
