#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lineward {

// An index from game names to positions, holding each name's 32-bit hash
// and position only: open addressing with linear probing in one table of
// at most 70% load, 8 bytes a bucket, so that the table of a current MAME's
// games stays small enough for the processor's cache. The names themselves
// stay with their holder, which says whether the name at a position is the
// one searched for (`matches`). Removal shifts the names that follow back,
// so no removed marks pile up.
class NameIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The hash of `name`, of any length; its low bits pick the bucket where
  // a search starts.
  static uint32_t Hash(std::string_view name);

  // The position held for the name of hash `hash` for which
  // `matches(position)` is true, or kNone.
  template <class Matches>
  uint32_t Find(uint32_t hash, Matches matches) const {
    if (size_ == 0) return kNone;
    for (std::size_t at = hash & mask_; buckets_[at].slot != 0; at = (at + 1) & mask_) {
      const Bucket& bucket = buckets_[at];
      if (bucket.hash == hash && matches(bucket.slot - 1)) return bucket.slot - 1;
    }
    return kNone;
  }

  // Holds a position for the name of hash `hash` unless a position for
  // which `matches(position)` is true is held already: `make()` gives the
  // new position, and may throw (then nothing changes but the table's
  // size). True when the name was new. One search of the table either way.
  template <class Matches, class Make>
  bool Emplace(uint32_t hash, Matches matches, Make make) {
    if (!Fits(size_ + 1)) Grow();
    std::size_t at = hash & mask_;
    for (; buckets_[at].slot != 0; at = (at + 1) & mask_) {
      const Bucket& bucket = buckets_[at];
      if (bucket.hash == hash && matches(bucket.slot - 1)) return false;
    }
    const uint32_t position = make();
    buckets_[at] = Bucket{hash, position + 1};
    ++size_;
    return true;
  }

  // Makes room for `names` names in all, so that holding that many moves
  // none of them again.
  void Reserve(std::size_t names);

  // Forgets `position`, which is held for a name of hash `hash`.
  void Erase(uint32_t hash, uint32_t position);

  // The number of names held.
  std::size_t size() const { return size_; }

  // Forgets every name. A table of the first size is kept; a larger one is
  // let go, so that the names held next lie where a new index puts them.
  void Reset();

  // Forgets every name and lets the table go.
  void Clear();

 private:
  struct Bucket {
    uint32_t hash;
    uint32_t slot;  // the position + 1; 0 for an empty bucket
  };

  // Whether `names` names fit the table: at most 70% full, so that every
  // search ends soon at an empty bucket.
  bool Fits(std::size_t names) const {
    return buckets_ != nullptr && names * 10 <= (mask_ + 1) * 7;
  }
  // A table of twice the size, every name in it again.
  void Grow();
  // A table of `size` buckets (a power of two), every name in it again.
  void Rehash(std::size_t size);

  std::unique_ptr<Bucket[]> buckets_;
  std::size_t mask_ = 0;  // the table's size - 1; the size is a power of two
  std::size_t size_ = 0;
};

}  // namespace lineward
