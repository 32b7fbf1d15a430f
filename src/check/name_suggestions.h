#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lineward {

// The catalogue's game names close to a name that it does not hold: within
// two edits (a character inserted, deleted or replaced, or two neighbours
// swapped). The names are grouped by length, since a name more than two
// characters longer or shorter is never that close, and each carries the
// counts of its characters, so that most names are ruled out by one
// comparison of 32 bytes before any distance is measured.
class NameSuggestions {
 public:
  static constexpr std::size_t kMaxSuggestions = 3;
  static constexpr std::size_t kMaxEdits = 2;

  // Suggestions among `names`, which are copied.
  explicit NameSuggestions(const std::vector<std::string_view>& names);

  // Up to kMaxSuggestions names within kMaxEdits edits of `name`, nearest
  // first (in byte order among names as near), into `close` (its old
  // content dropped). The views stay valid while this object lives.
  void Suggest(std::string_view name, std::vector<std::string_view>& close) const;

 private:
  // How many characters of each code modulo 32 a name holds (at most 255).
  // An edit changes the counts by at most 2 in all, so names whose counts
  // differ by more than 2 * kMaxEdits are further apart.
  struct alignas(16) Counts {
    uint8_t of[32];
  };
  // The names of one length, side by side for the filter.
  struct SameSize {
    std::vector<Counts> counts;
    std::vector<uint32_t> begins;  // in texts_
  };

  static Counts CharacterCounts(std::string_view name);
  static unsigned CountsApart(const Counts& a, const Counts& b);

  std::string texts_;
  std::vector<SameSize> by_size_;  // [size]
};

// The optimal string alignment distance between `a` and `b` (inserts,
// deletes, replacements and swaps of neighbours), or `bound` + 1 when it is
// above `bound`; stops as soon as every alignment exceeds the bound.
std::size_t BoundedEditDistance(std::string_view a, std::string_view b, std::size_t bound);

}  // namespace lineward
