#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace lineward {

// A sequence that grows by blocks of `kBlockSize` elements that never
// move: appending copies nothing already held, so growing costs no more
// memory than the elements themselves, and a pointer to an element stays
// valid until Clear.
template <class T, std::size_t kBlockSize>
class BlockVector {
 public:
  T& operator[](std::size_t i) { return blocks_[i / kBlockSize][i % kBlockSize]; }
  const T& operator[](std::size_t i) const { return blocks_[i / kBlockSize][i % kBlockSize]; }
  T& back() { return (*this)[size_ - 1]; }
  std::size_t size() const { return size_; }

  // Appends `value`; a refused allocation leaves the sequence as it was.
  void push_back(const T& value) {
    if (size_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<T[]>(kBlockSize));
    (*this)[size_] = value;
    ++size_;
  }

  // Calls `f(const T&)` for every element, in order.
  template <class F>
  void ForEach(F f) const {
    for (std::size_t i = 0; i < size_; ++i) f((*this)[i]);
  }

  // Empties the sequence but keeps its blocks for the elements appended
  // next. The elements that were held become T{} again, as in a block
  // never used.
  void Reset() {
    for (std::size_t i = 0; i < size_; ++i) (*this)[i] = T{};
    size_ = 0;
  }

  // Lets every element, and the memory that held them, go.
  void Clear() {
    std::vector<std::unique_ptr<T[]>>().swap(blocks_);
    size_ = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace lineward
