#include "platform/spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "util/io_failure.h"

namespace lineward {

namespace {

// The most bytes held in memory, and the buffer's first size: it doubles
// as the bytes come, so that a line of a few hundred bytes (a test's, a
// fuzzer's, with blocks of a few bytes) does not take a megabyte.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr std::size_t kFirstBufferSize = 4096;
constexpr std::string_view kName = "a temporary file in the current directory";

// A file without a name in the current directory: O_TMPFILE where the file
// system has it, else a new file unlinked at once.
int OpenNameless() {
#ifdef O_TMPFILE
  const int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  char name[] = "./.lineward-spool-XXXXXX";
  const int fd_named = ::mkostemp(name, O_CLOEXEC);
  if (fd_named >= 0) ::unlink(name);
  return fd_named;
}

}  // namespace

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SpoolFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (buffered_ == capacity_) {
      if (capacity_ < kBufferSize)
        Grow(buffered_ + bytes.size());
      else
        WriteBuffer();
    }
    const std::size_t taken = std::min(bytes.size(), capacity_ - buffered_);
    std::memcpy(buffer_.get() + buffered_, bytes.data(), taken);
    buffered_ += taken;
    bytes.remove_prefix(taken);
  }
}

void SpoolFile::Grow(std::size_t wanted) {
  std::size_t capacity = std::max(kFirstBufferSize, 2 * capacity_);
  while (capacity < wanted && capacity < kBufferSize) capacity *= 2;
  capacity = std::min(capacity, kBufferSize);
  std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity);
  if (buffered_ > 0) std::memcpy(larger.get(), buffer_.get(), buffered_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

void SpoolFile::WriteBuffer() {
  if (fd_ < 0) {
    fd_ = OpenNameless();
    if (fd_ < 0) ThrowIoFailure(kName, errno);
  }
  for (std::size_t at = 0; at < buffered_;) {
    const ssize_t put =
        ::pwrite(fd_, buffer_.get() + at, buffered_ - at, static_cast<off_t>(in_file_));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowIoFailure(kName, errno);
    }
    at += static_cast<std::size_t>(put);
    in_file_ += static_cast<uint64_t>(put);
  }
  buffered_ = 0;
}

void SpoolFile::CopyTo(OutputStream& out) {
  if (in_file_ > 0) {
    // Everything goes through the file, in order; the buffer reads it back.
    WriteBuffer();
    for (uint64_t at = 0; at < in_file_;) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<uint64_t>(capacity_, in_file_ - at));
      const ssize_t got = ::pread(fd_, buffer_.get(), want, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ThrowIoFailure(kName, errno);
      if (got == 0) ThrowIoFailure(kName, EIO);
      out.Write(std::string_view(buffer_.get(), static_cast<std::size_t>(got)));
      at += static_cast<uint64_t>(got);
    }
  } else if (buffered_ > 0) {
    out.Write(std::string_view(buffer_.get(), buffered_));
  }
  // The next bytes put aside overwrite these: the file keeps the size of
  // the longest line, which saves a call per line.
  in_file_ = 0;
  buffered_ = 0;
}

}  // namespace lineward
