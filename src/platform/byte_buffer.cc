#include "platform/byte_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace lineward {

namespace {

// The least address space held, and the least stretch faulted in at once.
constexpr std::size_t kFirstCapacity = std::size_t{4} << 20;
constexpr std::size_t kFaultStretch = std::size_t{256} << 10;

// `bytes` rounded up to whole stretches (so also to whole pages).
std::size_t WholeStretches(std::size_t bytes) {
  return (bytes + kFaultStretch - 1) / kFaultStretch * kFaultStretch;
}

}  // namespace

ByteBuffer::~ByteBuffer() {
  if (data_ != nullptr) ::munmap(data_, capacity_);
}

char* ByteBuffer::Room(std::size_t more) {
  const std::size_t wanted = size_ + more;
  if (wanted > capacity_) {
    // Address space only: a page takes memory once it is faulted in.
    const std::size_t capacity = std::max({2 * capacity_, WholeStretches(wanted), kFirstCapacity});
    void* moved = data_ == nullptr ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                   : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    capacity_ = capacity;
  }
  if (wanted > faulted_) {
    const std::size_t end = std::min(capacity_, WholeStretches(std::max(wanted, faulted_ + 1)));
#ifdef MADV_POPULATE_WRITE
    // A system without it faults the pages in at their first write.
    ::madvise(data_ + faulted_, end - faulted_, MADV_POPULATE_WRITE);
#endif
    faulted_ = end;
  }
  return data_ + size_;
}

}  // namespace lineward
