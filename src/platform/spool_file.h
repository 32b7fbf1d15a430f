#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/output_stream.h"

namespace lineward {

// Bytes put aside while what must be written ahead of them is not known
// yet, then written out in one go: the pieces of a line too long to hold
// in memory. Up to a megabyte is held in memory; beyond that they go to a
// file without a name (unlinked at once, or made without one), so nothing
// is left behind whatever ends the run. The file lies in the current
// directory, where the corrected file is written, and is made when first
// needed.
class SpoolFile {
 public:
  SpoolFile() = default;
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Puts `bytes` after those put aside so far. Throws IoFailure when the
  // file is needed and cannot be made or written.
  void Append(std::string_view bytes);

  // Writes every byte put aside to `out`, in order; the next Append begins
  // afresh.
  // Throws IoFailure when a read fails.
  void CopyTo(OutputStream& out);

  // The bytes put aside.
  uint64_t size() const { return in_file_ + buffered_; }

 private:
  // A larger buffer, of at least `wanted` bytes up to the most held in
  // memory, holding the bytes buffered.
  void Grow(std::size_t wanted);
  // Writes the buffer's bytes after those in the file.
  void WriteBuffer();

  int fd_ = -1;
  uint64_t in_file_ = 0;            // the bytes put aside in the file
  std::unique_ptr<char[]> buffer_;  // the bytes after them
  std::size_t capacity_ = 0;        // the buffer's size
  std::size_t buffered_ = 0;
};

}  // namespace lineward
