#pragma once

#include <string>

// The test process's own descriptors: ownership, and the one read that the
// launcher and the pseudo-terminal both use.

namespace lineward::testing {

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept;
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  void Close();

 private:
  int fd_ = -1;
};

enum class ReadStatus {
  kData,     // bytes were appended
  kNothing,  // none there yet (a descriptor that does not block), or the read was interrupted
  kEnd,      // every writer is gone, or the read failed
};

// One read of `fd`, appended to `bytes`. The end of a pipe is EOF; the
// master side of a pseudo-terminal reports EIO instead once its slave side
// is closed, after what the terminal still holds has been read.
ReadStatus ReadInto(int fd, std::string& bytes);

}  // namespace lineward::testing
