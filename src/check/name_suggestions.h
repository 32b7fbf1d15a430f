#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace lineward {

// The catalogue's game names close to a name that it does not hold: within
// two edits (a character inserted, deleted or replaced, or two neighbours
// swapped). The names are grouped by length, since a name more than two
// characters longer or shorter is never that close, and each carries the
// set of its characters, so that most names are ruled out by one
// comparison before any distance is measured.
class NameSuggestions {
 public:
  static constexpr std::size_t kMaxSuggestions = 3;
  static constexpr std::size_t kMaxEdits = 2;

  // Every game that `catalogue` holds now; the names are copied.
  explicit NameSuggestions(const Catalogue& catalogue);

  // Up to kMaxSuggestions names within kMaxEdits edits of `name`, nearest
  // first (the shorter, then catalogue order, among names as near), into
  // `close` (its old content dropped). The views stay valid while this
  // object lives.
  void Suggest(std::string_view name, std::vector<std::string_view>& close) const;

 private:
  struct Name {
    uint32_t begin;  // in texts_
    uint32_t size;
    uint64_t characters;  // CharacterSet of the name
    uint64_t counts;      // CharacterCounts of the name
  };

  // One bit for each character's code modulo 64. An edit changes at most
  // two bits, so names whose sets differ in more than 2 * kMaxEdits bits are
  // further apart than kMaxEdits.
  static uint64_t CharacterSet(std::string_view name);
  // How many characters of each code modulo 16 the name holds, 4 bits each
  // (at most 15). An edit changes the counts by at most 2 in all, so names
  // whose counts differ by more than 2 * kMaxEdits are further apart.
  static uint64_t CharacterCounts(std::string_view name);
  static unsigned CountsApart(uint64_t a, uint64_t b);

  std::string texts_;
  std::vector<std::vector<Name>> by_size_;  // [size] -> names of that size
};

// The optimal string alignment distance between `a` and `b` (inserts,
// deletes, replacements and swaps of neighbours), or `bound` + 1 when it is
// above `bound`; stops as soon as every alignment exceeds the bound.
std::size_t BoundedEditDistance(std::string_view a, std::string_view b, std::size_t bound);

}  // namespace lineward
