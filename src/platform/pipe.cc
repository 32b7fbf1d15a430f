#include "platform/pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "util/io_failure.h"

namespace lineward {

namespace {

// The size asked for: Linux's default bound for an unprivileged process
// (fs.pipe-max-size). A system that allows less keeps the pipe as it is.
constexpr int kWantedCapacity = 1 << 20;
// A pipe's size on a system that cannot tell (POSIX promises PIPE_BUF, Linux
// gives 64 KB).
constexpr std::size_t kDefaultCapacity = 1 << 16;

}  // namespace

OutputPipe::~OutputPipe() {
  CloseWriteEnd();
  if (read_fd_ >= 0) ::close(read_fd_);
}

bool OutputPipe::Open() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  read_fd_ = ends[0];
  write_fd_ = ends[1];
  // Only our end: the child's blocks, as a program expects of its output.
  const int flags = ::fcntl(read_fd_, F_GETFL);
  if (flags < 0 || ::fcntl(read_fd_, F_SETFL, flags | O_NONBLOCK) != 0) {
    const int error_number = errno;
    Close();
    CloseWriteEnd();
    errno = error_number;
    return false;
  }
#ifdef F_SETPIPE_SZ
  ::fcntl(read_fd_, F_SETPIPE_SZ, kWantedCapacity);
  const int capacity = ::fcntl(read_fd_, F_GETPIPE_SZ);
  capacity_ = capacity > 0 ? static_cast<std::size_t>(capacity) : kDefaultCapacity;
#else
  capacity_ = kDefaultCapacity;
#endif
  return true;
}

void OutputPipe::CloseWriteEnd() {
  if (write_fd_ < 0) return;
  ::close(write_fd_);
  write_fd_ = -1;
}

OutputPipe::Got OutputPipe::Read(char* data, std::size_t size, std::size_t& bytes,
                                 const char* name) {
  bytes = 0;
  for (;;) {
    const ssize_t got = ::read(read_fd_, data, size);
    if (got > 0) {
      bytes = static_cast<std::size_t>(got);
      return Got::kBytes;
    }
    if (got == 0) return Got::kEnd;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return Got::kNothing;
    if (errno != EINTR) ThrowIoFailure(name, errno);
  }
}

void OutputPipe::Close() {
  if (read_fd_ < 0) return;
  ::close(read_fd_);
  read_fd_ = -1;
}

}  // namespace lineward
