/*
 * Reads a regular file through a descriptor the reader owns: Open checks and wraps it, Read draws
 * from it, and Close or else the destructor releases it.
 */
#include "platform/byte_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/io_failure.h"

namespace lineward {

std::unique_ptr<ByteReader> ByteReader::Open(const std::string& path, std::string& reason) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = SystemReason(errno);
    return nullptr;
  }
  struct stat st;
  // Tests the opened descriptor, not the path, so the file checked is the file read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<ByteReader>(new ByteReader(fd, path));
}

ByteReader::~ByteReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t ByteReader::Read(char* data, std::size_t size) {
  while (true) {
    const ssize_t got = ::read(fd_, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowIoFailure(path_, errno);
  }
}

void ByteReader::Close() {
  const int fd = fd_;
  // Cleared before the close, so the destructor does not close the descriptor again, even after a
  // throw.
  fd_ = -1;
  if (::close(fd) != 0) ThrowIoFailure(path_, errno);
}

}  // namespace lineward
