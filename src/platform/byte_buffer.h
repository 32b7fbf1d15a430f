#pragma once

#include <cstddef>
#include <string_view>

namespace lineward {

// Bytes that grow at their end, in memory pages of their own. The pages
// are faulted in a stretch at a time as room is made, not one by one at
// their first write (a fresh page costs the kernel more than the bytes
// copied into it), and growing never copies: the pages are moved, not the
// bytes.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  ~ByteBuffer();
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // The bytes so far.
  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }

  // Room for `more` bytes after the end, to be written and then added with
  // Added. Throws std::bad_alloc when the system has no memory for them.
  char* Room(std::size_t more);
  // Adds the `count` bytes written at Room() (at most the room made).
  void Added(std::size_t count) { size_ += count; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // bytes of address space held
  std::size_t faulted_ = 0;   // bytes from the start faulted in
};

}  // namespace lineward
