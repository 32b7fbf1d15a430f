#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"

namespace lineward {

// The games and parents of a whole list, applied to the Neo Geo flags once
// the list has been read: a game whose parent is "neogeo" is a Neo Geo
// game, and a clone takes its parent's flag, whatever the order of the
// list. (A "-listclones" listing is applied line by line instead, so there
// a clone listed before its parent keeps the flag it had.) The game lists
// of files and the "-listbrothers neogeo" listing are in name order, where
// many clones come before their parents.
class ParentList {
 public:
  // Notes that `game`'s parent is `parent`; a later pair for the same game
  // takes the place of the earlier one.
  void Add(std::string_view game, std::string_view parent);

  // Sets the flag of every game noted that `catalogue` holds: TRUE when its
  // parent is "neogeo", otherwise its parent's flag, the parent's own pair
  // applied first; a parent that is neither noted nor held changes nothing.
  void Apply(Catalogue& catalogue) const;

  bool empty() const { return pairs_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace lineward
