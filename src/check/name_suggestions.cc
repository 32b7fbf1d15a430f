/*
 * Finds near names in stages, cheapest first: length picks the groups, character counts rule names
 * out, and only the rest have their edit distance measured. The constructor lays the names end to
 * end in one string and Suggest only reads what it built. Once the list of suggestions is full,
 * its worst distance becomes the bound for the next name, which lets BoundedEditDistance give up
 * sooner.
 */
#include "check/name_suggestions.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <utility>

namespace lineward {

namespace {

// The longest name measured: no game's name is that long.
constexpr std::size_t kLongestName = 255;

}  // namespace

NameSuggestions::Counts NameSuggestions::CharacterCounts(std::string_view name) {
  Counts counts{};
  for (const char c : name) {
    // Codes 32 apart share a counter, so 'A' and 'a' count alike. Sharing can only make two names
    // look nearer, never further apart, so the filter loses no close name.
    uint8_t& count = counts.of[static_cast<unsigned char>(c) & 31];
    if (count != 255) ++count;
  }
  return counts;
}

// The sum of the 32 differences: one instruction for each 16.
unsigned NameSuggestions::CountsApart(const Counts& a, const Counts& b) {
  const auto half = [&](std::size_t at) {
    // The aligned loads rely on Counts being aligned to 16 bytes. The result holds two sums, one
    // for each 8 bytes, in its 64-bit halves, which is why both halves are added at the end.
    return _mm_sad_epu8(_mm_load_si128(reinterpret_cast<const __m128i*>(a.of + at)),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(b.of + at)));
  };
  const __m128i sums = _mm_add_epi64(half(0), half(16));
  return static_cast<unsigned>(_mm_cvtsi128_si32(sums) +
                               _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

NameSuggestions::NameSuggestions(const std::vector<std::string_view>& names) {
  for (const std::string_view name : names) {
    if (name.size() > kLongestName) continue;
    if (by_size_.size() <= name.size()) by_size_.resize(name.size() + 1);
    SameSize& same = by_size_[name.size()];
    same.counts.push_back(CharacterCounts(name));
    // An offset rather than a view, since appending to texts_ may move its characters.
    same.begins.push_back(static_cast<uint32_t>(texts_.size()));
    texts_.append(name);
  }
}

void NameSuggestions::Suggest(std::string_view name, std::vector<std::string_view>& close) const {
  close.clear();
  if (name.size() > kLongestName || by_size_.empty()) return;
  struct Candidate {
    std::size_t distance;
    std::string_view name;
    bool operator<(const Candidate& other) const {
      return distance != other.distance ? distance < other.distance : name < other.name;
    }
  };
  // One slot more than is kept: a newcomer to a full list starts in the last slot, and whichever
  // name ends up there is dropped.
  std::array<Candidate, kMaxSuggestions + 1> best{};
  std::size_t found = 0;
  const Counts counts = CharacterCounts(name);
  // Kept from wrapping below zero: a name of 1 character is compared with lengths 0 to 3.
  const std::size_t smallest = name.size() > kMaxEdits ? name.size() - kMaxEdits : 0;
  const std::size_t largest = std::min(name.size() + kMaxEdits, by_size_.size() - 1);
  for (std::size_t size = smallest; size <= largest; ++size) {
    const SameSize& same = by_size_[size];
    for (std::size_t i = 0; i < same.counts.size(); ++i) {
      // Names "abc" and "xyz" differ by 6 in their counts, above 4, so they are skipped
      // unmeasured.
      if (CountsApart(same.counts[i], counts) > 2 * kMaxEdits) continue;
      // Only a name nearer than the worst kept can enter a full list.
      const std::size_t bound = found == kMaxSuggestions ? best[found - 1].distance : kMaxEdits;
      const Candidate candidate{0, std::string_view(texts_.data() + same.begins[i], size)};
      const std::size_t distance = BoundedEditDistance(name, candidate.name, bound);
      // A distance equal to the bound passes, since byte order may still put the name ahead of the
      // worst kept.
      if (distance > bound || distance == 0) continue;
      // Into its place among those kept.
      std::size_t at = found;
      best[at] = Candidate{distance, candidate.name};
      while (at > 0 && best[at] < best[at - 1]) {
        std::swap(best[at], best[at - 1]);
        --at;
      }
      if (found < kMaxSuggestions) ++found;
    }
  }
  for (std::size_t i = 0; i < found; ++i) close.push_back(best[i].name);
}

std::size_t BoundedEditDistance(std::string_view a, std::string_view b, std::size_t bound) {
  const std::size_t n = a.size(), m = b.size();
  if ((n > m ? n - m : m - n) > bound) return bound + 1;
  // No game's name is that long.
  if (n > kLongestName || m > kLongestName) return bound + 1;
  // Three rows of the table, taken in turn: two back (for swaps), one back,
  // and this one; a cell is never kept above bound + 1.
  const auto limit = static_cast<uint16_t>(bound + 1);
  std::array<uint16_t, kLongestName + 1> rows[3];
  uint16_t* before = rows[0].data();
  uint16_t* previous = rows[1].data();
  uint16_t* current = rows[2].data();
  // The row for an empty `a`: reaching the first j characters of `b` takes j inserts.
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
      // For "ab" and "ba" this gives 0 + 1 = 1, where two replacements would cost 2. The row two
      // back is not filled until i is 2, hence the test on i.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cell = std::min(cell, static_cast<uint16_t>(before[j - 2] + 1));
      current[j] = std::min(cell, limit);
      row_least = std::min(row_least, current[j]);
    }
    // A swap reaches back two rows: only two rows past the bound end it.
    if (row_least > bound && previous_least > bound) return bound + 1;
    previous_least = row_least;
    // The oldest row is overwritten next. After the turn the finished row is `previous`, which is
    // where the result is read, also when `a` is empty.
    uint16_t* const oldest = before;
    before = previous;
    previous = current;
    current = oldest;
  }
  return std::min<std::size_t>(previous[m], limit);
}

}  // namespace lineward
