#include "catalogue/name_index.h"

#include <cstring>

namespace lineward {

namespace {

constexpr std::size_t kFirstTableSize = 1024;

// Mixes every bit of `x` into the low bits (the finaliser of MurmurHash3),
// so that names that differ only in their last character spread over the
// table like any others.
uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

// Eight characters at a time, the last word zero-filled; the length goes in
// too, so that "a" and "a\0" differ. Most names take one or two words. The
// last word is put together in a register: copied into memory piece by
// piece and read back whole, it would wait for the pieces to be stored.
uint32_t NameIndex::Hash(std::string_view name) {
  uint64_t x = uint64_t{name.size()} << 59;
  std::size_t at = 0;
  for (; name.size() - at >= 8; at += 8) {
    uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    x = Mix(x ^ word);
  }
  if (at < name.size()) {
    uint64_t word = 0;
    for (std::size_t i = at; i < name.size(); ++i)
      word |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i - at));
    x = Mix(x ^ word);
  }
  return static_cast<uint32_t>(name.empty() ? Mix(x) : x);
}

void NameIndex::Erase(uint32_t hash, uint32_t position) {
  std::size_t hole = hash & mask_;
  while (buckets_[hole].slot != position + 1) hole = (hole + 1) & mask_;
  buckets_[hole].slot = 0;
  --size_;
  // Every name after the hole, up to the next empty bucket, that could not
  // be found past the hole moves into it.
  for (std::size_t at = (hole + 1) & mask_; buckets_[at].slot != 0; at = (at + 1) & mask_) {
    const std::size_t home = buckets_[at].hash & mask_;
    // Whether `home` lies cyclically in (hole, at]: then the name stays.
    const bool stays = hole <= at ? hole < home && home <= at : hole < home || home <= at;
    if (stays) continue;
    buckets_[hole] = buckets_[at];
    buckets_[at].slot = 0;
    hole = at;
  }
}

void NameIndex::Reset() {
  if (buckets_ != nullptr && mask_ + 1 != kFirstTableSize) {
    Clear();
    return;
  }
  if (buckets_ != nullptr) std::memset(buckets_.get(), 0, kFirstTableSize * sizeof(Bucket));
  size_ = 0;
}

void NameIndex::Clear() {
  buckets_.reset();
  mask_ = 0;
  size_ = 0;
}

void NameIndex::Reserve(std::size_t names) {
  if (Fits(names)) return;
  std::size_t size = kFirstTableSize;
  while (names * 10 > size * 7) size *= 2;
  Rehash(size);
}

void NameIndex::Grow() { Rehash(buckets_ == nullptr ? kFirstTableSize : 2 * (mask_ + 1)); }

void NameIndex::Rehash(std::size_t size) {
  const std::size_t old_size = buckets_ == nullptr ? 0 : mask_ + 1;
  // Value-initialised: every bucket starts empty. Made before the old table
  // is let go, so that a refused allocation leaves the index as it was.
  std::unique_ptr<Bucket[]> old = std::make_unique<Bucket[]>(size);
  old.swap(buckets_);
  mask_ = size - 1;
  for (std::size_t i = 0; i < old_size; ++i) {
    if (old[i].slot == 0) continue;
    std::size_t at = old[i].hash & mask_;
    while (buckets_[at].slot != 0) at = (at + 1) & mask_;
    buckets_[at] = old[i];
  }
}

}  // namespace lineward
