#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace lineward {

// A game name of at most 8 characters held in one word: its characters,
// zero-filled, and its length (a name may hold a NUL byte, so "a" and
// "a\0" differ only by it).
struct PackedName {
  static constexpr std::size_t kMaxSize = 8;

  char chars[kMaxSize] = {};
  uint32_t size = 0;

  // The name as text; valid while this PackedName is.
  std::string_view text() const { return {chars, size}; }
  // The characters as one word.
  uint64_t word() const {
    uint64_t word;
    std::memcpy(&word, chars, sizeof word);
    return word;
  }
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
  uint32_t Find(const PackedName& name) const;

  // Holds a position for `name` unless `name` is held already: `make()`
  // gives it, and may throw (then nothing changes but the table's size).
  // True when `name` was new. One search of the table either way.
  template <class Make>
  bool Emplace(const PackedName& name, Make make) {
    if (!Fits(size_ + 1)) Grow();
    Bucket& bucket = buckets_[Slot(name)];
    if (bucket.tag != 0) return false;
    const uint32_t position = make();
    bucket = Bucket{name.word(), name.size + 1, position};
    ++size_;
    return true;
  }

  // Makes room for `names` names in all, so that holding that many moves
  // none of them again.
  void Reserve(std::size_t names);

  // Forgets `name`, which must be held.
  void Erase(const PackedName& name);

  // The number of names held.
  std::size_t size() const { return size_; }

  // Forgets every name and lets the table go.
  void Clear();

 private:
  struct Bucket {
    uint64_t word;
    uint32_t tag;  // the name's size + 1; 0 for an empty bucket
    uint32_t position;
  };

  // The bucket where the search for a name starts.
  std::size_t Home(uint64_t word, uint32_t tag) const;
  // The bucket that holds `name`, or the empty one where it would go.
  std::size_t Slot(const PackedName& name) const { return Slot(name.word(), name.size + 1); }
  std::size_t Slot(uint64_t word, uint32_t tag) const;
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
