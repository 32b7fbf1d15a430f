#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lineward {

// The games and parents of a whole list, handed on once the list has been
// read in an order where every game's own pair comes before the pairs of
// its clones. Taken as "-listclones" lines are (a clone of "neogeo" is a
// Neo Geo game, any other clone takes its parent's flag of the moment), they
// then give every clone its parent's final flag, whatever the order of the
// list: the game lists of files and the "-listbrothers neogeo" listing are
// in name order, where many clones come before their parents.
class ParentList {
 public:
  // Notes that `game`'s parent is `parent`; a later pair for the same game
  // takes the place of the earlier one.
  void Add(std::string_view game, std::string_view parent);

  // Calls `take(game, parent)` once for every game noted, its parent's pair
  // first when the parent has one (pairs that go round in a circle are
  // handed on where the circle is met).
  void ForEachParentFirst(
      const std::function<void(std::string_view game, std::string_view parent)>& take) const;

  bool empty() const { return pairs_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace lineward
