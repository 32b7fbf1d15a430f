#include "platform/spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "util/io_failure.h"

namespace lineward {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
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
  if (buffer_ == nullptr) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  while (!bytes.empty()) {
    if (buffered_ == kBufferSize) WriteBuffer();
    const std::size_t taken = std::min(bytes.size(), kBufferSize - buffered_);
    std::memcpy(buffer_.get() + buffered_, bytes.data(), taken);
    buffered_ += taken;
    bytes.remove_prefix(taken);
  }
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
          static_cast<std::size_t>(std::min<uint64_t>(kBufferSize, in_file_ - at));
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
