#include "check/name_suggestions.h"

#include <algorithm>
#include <array>
#include <bit>

#include "util/text.h"

namespace lineward {

uint64_t NameSuggestions::CharacterSet(std::string_view name) {
  uint64_t set = 0;
  for (const char c : name) set |= uint64_t{1} << (static_cast<unsigned char>(c) & 63);
  return set;
}

uint64_t NameSuggestions::CharacterCounts(std::string_view name) {
  uint64_t counts = 0;
  for (const char c : name) {
    const unsigned shift = (static_cast<unsigned char>(c) & 15) * 4;
    if (((counts >> shift) & 15) != 15) counts += uint64_t{1} << shift;
  }
  return counts;
}

unsigned NameSuggestions::CountsApart(uint64_t a, uint64_t b) {
  unsigned apart = 0;
  for (unsigned shift = 0; shift < 64; shift += 4) {
    const auto x = static_cast<int>((a >> shift) & 15), y = static_cast<int>((b >> shift) & 15);
    apart += static_cast<unsigned>(x > y ? x - y : y - x);
  }
  return apart;
}

NameSuggestions::NameSuggestions(const Catalogue& catalogue) {
  catalogue.ForEach([this](const GameEntry& game) {
    const std::string_view name = game.name;
    if (by_size_.size() <= name.size()) by_size_.resize(name.size() + 1);
    by_size_[name.size()].push_back(Name{static_cast<uint32_t>(texts_.size()),
                                         static_cast<uint32_t>(name.size()), CharacterSet(name),
                                         CharacterCounts(name)});
    texts_.append(name);
  });
}

void NameSuggestions::Suggest(std::string_view name, std::vector<std::string_view>& close) const {
  close.clear();
  struct Candidate {
    std::size_t distance;
    std::string_view name;
  };
  std::array<Candidate, kMaxSuggestions + 1> best{};
  std::size_t found = 0;
  const uint64_t characters = CharacterSet(name);
  const uint64_t counts = CharacterCounts(name);
  const std::size_t smallest = name.size() > kMaxEdits ? name.size() - kMaxEdits : 0;
  const std::size_t largest = std::min(name.size() + kMaxEdits, by_size_.size() - 1);
  for (std::size_t size = smallest; size <= largest && !by_size_.empty(); ++size) {
    for (const Name& candidate : by_size_[size]) {
      if (std::popcount(candidate.characters ^ characters) > static_cast<int>(2 * kMaxEdits))
        continue;
      if (CountsApart(candidate.counts, counts) > 2 * kMaxEdits) continue;
      const std::string_view text(texts_.data() + candidate.begin, candidate.size);
      // Only a name nearer than the worst kept can enter a full list.
      const std::size_t bound = found == kMaxSuggestions ? best[found - 1].distance - 1 : kMaxEdits;
      if (bound == 0) continue;
      const std::size_t distance = BoundedEditDistance(name, text, bound);
      if (distance > bound || distance == 0) continue;
      // Into its place among those kept: by distance, then by order.
      std::size_t at = found;
      while (at > 0 && best[at - 1].distance > distance) {
        best[at] = best[at - 1];
        --at;
      }
      best[at] = Candidate{distance, text};
      if (found < kMaxSuggestions) ++found;
    }
  }
  for (std::size_t i = 0; i < found; ++i) close.push_back(best[i].name);
}

std::size_t BoundedEditDistance(std::string_view a, std::string_view b, std::size_t bound) {
  const std::size_t n = a.size(), m = b.size();
  if ((n > m ? n - m : m - n) > bound) return bound + 1;
  // No game's name is that long.
  if (n > kMaxString || m > kMaxString) return bound + 1;
  // Three rows of the table, taken in turn: two back (for swaps), one back,
  // and this one; a cell is never kept above bound + 1.
  const auto limit = static_cast<uint16_t>(bound + 1);
  std::array<uint16_t, kMaxString + 1> rows[3];
  uint16_t* before = rows[0].data();
  uint16_t* previous = rows[1].data();
  uint16_t* current = rows[2].data();
  for (std::size_t j = 0; j <= m; ++j)
    previous[j] = static_cast<uint16_t>(std::min<std::size_t>(j, limit));
  uint16_t previous_least = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = static_cast<uint16_t>(std::min<std::size_t>(i, limit));
    uint16_t row_least = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const uint16_t replace =
          static_cast<uint16_t>(previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1));
      uint16_t cell = std::min({static_cast<uint16_t>(previous[j] + 1),
                                static_cast<uint16_t>(current[j - 1] + 1), replace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cell = std::min(cell, static_cast<uint16_t>(before[j - 2] + 1));
      current[j] = std::min(cell, limit);
      row_least = std::min(row_least, current[j]);
    }
    // A swap reaches back two rows: only two rows past the bound end it.
    if (row_least > bound && previous_least > bound) return bound + 1;
    previous_least = row_least;
    uint16_t* const oldest = before;
    before = previous;
    previous = current;
    current = oldest;
  }
  return std::min<std::size_t>(previous[m], limit);
}

}  // namespace lineward
