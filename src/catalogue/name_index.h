#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace lineward {

// A game name of at most 8 characters held in one word: the characters
// from the lowest byte up, zero-filled, and the length (a name may hold a
// NUL byte, so "a" and "a\0" differ only by it).
struct PackedName {
  uint64_t bytes = 0;
  uint32_t size = 0;

  bool operator==(const PackedName&) const = default;
};

// `name` packed; nullopt when it is longer than 8 characters.
std::optional<PackedName> PackName(std::string_view name);

// An index from packed game names to positions: open addressing with
// linear probing in one table of at most 70% load, removal by shifting the
// names that follow back (so no removed marks pile up).
class NameIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The position held for `name`, or kNone.
  uint32_t Find(PackedName name) const;

  // Holds a position for `name` unless `name` is held already: `make()`
  // gives it, and may throw (then nothing changes but the table's size).
  // True when `name` was new. One search of the table either way.
  template <class Make>
  bool Emplace(PackedName name, Make make) {
    // At most 70% full, so that every search ends soon at an empty bucket.
    if (buckets_ == nullptr || (size_ + 1) * 10 > (mask_ + 1) * 7) Grow();
    Bucket& bucket = buckets_[Slot(name)];
    if (bucket.tag != 0) return false;
    const uint32_t position = make();
    bucket = Bucket{name.bytes, name.size + 1, position};
    ++size_;
    return true;
  }

  // Forgets `name`, which must be held.
  void Erase(PackedName name);

  // The number of names held.
  std::size_t size() const { return size_; }

  // Forgets every name and lets the table go.
  void Clear();

 private:
  struct Bucket {
    uint64_t bytes;
    uint32_t tag;  // the name's size + 1; 0 for an empty bucket
    uint32_t position;
  };

  // The bucket where the search for `name` starts.
  std::size_t Home(PackedName name) const;
  // The bucket that holds `name`, or the empty one where it would go.
  std::size_t Slot(PackedName name) const;
  // A table of twice the size, every name in it again.
  void Grow();

  std::unique_ptr<Bucket[]> buckets_;
  std::size_t mask_ = 0;  // the table's size - 1; the size is a power of two
  std::size_t size_ = 0;
};

}  // namespace lineward
