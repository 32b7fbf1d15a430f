#include "platform/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "util/io_failure.h"
#include "util/text.h"

namespace lineward {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr char kCtrlZ = 26;

// Where the first CR or Ctrl-Z lies in [begin, end), or end.
const char* FindCrOrCtrlZ(const char* begin, const char* end) {
  for (const char* p = begin; p != end; ++p)
    if (*p == '\r' || *p == kCtrlZ) return p;
  return end;
}

// read() that retries on EINTR; throws IoFailure on error.
std::size_t ReadSome(int fd, char* data, std::size_t size, const std::string& name) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowIoFailure(name, errno);
  }
}

}  // namespace

LineReader::LineReader(std::string_view bytes)
    : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

LineReader::LineReader(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  storage_.resize(kBufferSize);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<LineReader> LineReader::Open(const std::string& path, std::string name) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LineReader>(fd, std::move(name));
}

bool LineReader::Fill() {
  if (fd_ < 0) return false;
  if (!held_.empty()) {
    // The bytes read while the mode was decided on a file that cannot seek.
    storage_.assign(held_.begin(), held_.end());
    held_.clear();
    held_.shrink_to_fit();
  } else {
    storage_.resize(kBufferSize);
    storage_.resize(ReadSome(fd_, storage_.data(), storage_.size(), name_));
  }
  next_ = storage_.data();
  end_ = next_ + storage_.size();
  return next_ != end_;
}

// One CR anywhere before the first Ctrl-Z means DOS rules for the whole file,
// so a file whose first block holds neither has to be looked at further. A
// regular file is scanned with pread, leaving the read position alone; from a
// pipe the bytes are kept so that they can still be read as lines.
void LineReader::DecideMode() {
  mode_decided_ = true;
  if (fd_ >= 0 && next_ == end_) Fill();
  const char* hit = FindCrOrCtrlZ(next_, end_);
  if (hit != end_ || fd_ < 0) {
    unix_lines_ = hit == end_ || *hit == kCtrlZ;
    return;
  }
  off_t offset = ::lseek(fd_, 0, SEEK_CUR);
  const bool seekable = offset >= 0;
  std::vector<char> block(seekable ? kBufferSize : 0);
  std::string kept(next_, end_);
  for (;;) {
    std::size_t got;
    const char* data;
    if (seekable) {
      ssize_t n;
      do n = ::pread(fd_, block.data(), block.size(), offset);
      while (n < 0 && errno == EINTR);
      if (n < 0) ThrowIoFailure(name_, errno);
      got = static_cast<std::size_t>(n);
      data = block.data();
      offset += n;
    } else {
      const std::size_t old_size = kept.size();
      kept.resize(old_size + kBufferSize);
      got = ReadSome(fd_, kept.data() + old_size, kBufferSize, name_);
      kept.resize(old_size + got);
      data = kept.data() + old_size;
    }
    if (got == 0) {
      unix_lines_ = true;
      break;
    }
    hit = FindCrOrCtrlZ(data, data + got);
    if (hit != data + got) {
      unix_lines_ = *hit == kCtrlZ;
      break;
    }
  }
  if (!seekable) {
    held_ = std::move(kept);
    Fill();
  }
}

int LineReader::Peek() {
  if (ended_) return -1;
  if (next_ == end_ && !Fill()) {
    ended_ = true;
    return -1;
  }
  if (*next_ == kCtrlZ) {
    ended_ = true;
    return -1;
  }
  return static_cast<unsigned char>(*next_);
}

void LineReader::ReadLine(std::string& line) {
  line.clear();
  if (!mode_decided_) DecideMode();
  const char end_mark = unix_lines_ ? '\n' : '\r';
  for (;;) {
    if (ended_) return;
    if (next_ == end_ && !Fill()) {
      ended_ = true;
      return;
    }
    // The longest run of ordinary characters in the buffer.
    const char* p = next_;
    while (p != end_ && *p != end_mark && *p != kCtrlZ) ++p;
    if (line.size() < kMaxString)
      line.append(next_, std::min<std::size_t>(p - next_, kMaxString - line.size()));
    next_ = p;
    if (p == end_) continue;
    if (*p == kCtrlZ) {
      ended_ = true;
      return;
    }
    ++next_;  // the CR, or the LF of a Unix file
    if (!unix_lines_ && Peek() == '\n') ++next_;
    return;
  }
}

bool LineReader::AtEnd() {
  if (!mode_decided_) DecideMode();
  return Peek() == -1;
}

void LineReader::Close() {
  ended_ = true;
  next_ = end_ = nullptr;
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowIoFailure(name_, errno);
}

}  // namespace lineward
