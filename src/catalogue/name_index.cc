#include "catalogue/name_index.h"

#include <cstring>

namespace lineward {

namespace {

constexpr std::size_t kFirstTableSize = 1024;

// Mixes every bit of the name into the low bits (the finaliser of
// MurmurHash3), so that names that differ only in their last character
// spread over the table like any others.
uint64_t Mix(uint64_t word, uint32_t tag) {
  uint64_t x = word ^ (uint64_t{tag} << 59);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

std::optional<PackedName> PackName(std::string_view name) {
  if (name.size() > PackedName::kMaxSize) return std::nullopt;
  PackedName packed;
  std::memcpy(packed.chars, name.data(), name.size());
  packed.size = static_cast<uint32_t>(name.size());
  return packed;
}

std::size_t NameIndex::Home(uint64_t word, uint32_t tag) const {
  return static_cast<std::size_t>(Mix(word, tag)) & mask_;
}

std::size_t NameIndex::Slot(uint64_t word, uint32_t tag) const {
  std::size_t at = Home(word, tag);
  while (buckets_[at].tag != 0 && (buckets_[at].tag != tag || buckets_[at].word != word))
    at = (at + 1) & mask_;
  return at;
}

uint32_t NameIndex::Find(const PackedName& name) const {
  if (size_ == 0) return kNone;
  const Bucket& bucket = buckets_[Slot(name)];
  return bucket.tag == 0 ? kNone : bucket.position;
}

void NameIndex::Erase(const PackedName& name) {
  std::size_t hole = Slot(name);
  buckets_[hole].tag = 0;
  --size_;
  // Every name after the hole, up to the next empty bucket, that could not
  // be found past the hole moves into it.
  for (std::size_t at = (hole + 1) & mask_; buckets_[at].tag != 0; at = (at + 1) & mask_) {
    const std::size_t home = Home(buckets_[at].word, buckets_[at].tag);
    // Whether `home` lies cyclically in (hole, at]: then the name stays.
    const bool stays = hole <= at ? hole < home && home <= at : hole < home || home <= at;
    if (stays) continue;
    buckets_[hole] = buckets_[at];
    buckets_[at].tag = 0;
    hole = at;
  }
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
    if (old[i].tag == 0) continue;
    buckets_[Slot(old[i].word, old[i].tag)] = old[i];
  }
}

}  // namespace lineward
