/*
 * Moving or closing a descriptor leaves -1 behind, so the old holder does not close that number
 * again; reads are sorted into data, nothing yet, or end.
 */
#include "support/descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace lineward::testing {

Descriptor::~Descriptor() { Close(); }

Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  // Without this test, a self-move would close the descriptor it should keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Descriptor::Close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

ReadStatus ReadInto(int fd, std::string& bytes) {
  char buffer[1 << 16];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    bytes.append(buffer, static_cast<std::size_t>(got));
    return ReadStatus::kData;
  }
  // A return of 0, or another errno such as EIO, falls through to kEnd.
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return ReadStatus::kNothing;
  return ReadStatus::kEnd;
}

}  // namespace lineward::testing
