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

constexpr char kCtrlZ = 26;

// Where the first `c` lies in [begin, end), or end.
const char* Find(const char* begin, const char* end, char c) {
  if (begin == end) return end;
  const void* found = std::memchr(begin, c, static_cast<std::size_t>(end - begin));
  return found == nullptr ? end : static_cast<const char*>(found);
}

// Where the first CR or Ctrl-Z lies in [begin, end), or end.
const char* FindCrOrCtrlZ(const char* begin, const char* end) {
  const char* cr = Find(begin, end, '\r');
  return Find(begin, cr, kCtrlZ);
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

LineReader::LineReader(std::string_view bytes) { SetWindow(bytes.data(), bytes.size()); }

LineReader::LineReader(int fd, std::string name)
    : fd_(fd),
      name_(std::move(name)),
      // Not cleared: read() fills what is used, and only that is touched.
      storage_(std::make_unique_for_overwrite<char[]>(kBlockSize)),
      more_(true) {}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<LineReader> LineReader::Open(const std::string& path, std::string name) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // st is read only when fstat has filled it.
  const int error_number = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error_number != 0) {
    ::close(fd);
    errno = error_number;
    return nullptr;
  }
  return std::make_unique<LineReader>(fd, std::move(name));
}

// A Ctrl-Z ends the file, so the window stops short of it and nothing
// after it is ever read.
void LineReader::SetWindow(const char* data, std::size_t size) {
  next_ = data;
  end_ = data + size;
  const char* ctrl_z = Find(next_, end_, kCtrlZ);
  if (ctrl_z != end_) {
    end_ = ctrl_z;
    more_ = false;
  }
}

bool LineReader::Fill() {
  if (!more_) return false;
  // The bytes kept while the mode was decided have all been read.
  if (!held_.empty()) {
    held_.clear();
    held_.shrink_to_fit();
  }
  const std::size_t got = ReadBlock(storage_.get());
  if (got == 0) more_ = false;
  SetWindow(storage_.get(), got);
  return next_ != end_;
}

// One CR anywhere before the first Ctrl-Z means DOS rules for the whole file.
void LineReader::DecideMode() {
  mode_decided_ = true;
  if (next_ == end_) Fill();
  if (Find(next_, end_, '\r') != end_) {
    unix_lines_ = false;
    return;
  }
  unix_lines_ = !more_ || !CrAhead();
}

// A regular file is scanned with pread, leaving the read position alone;
// from a pipe the bytes are kept so that they can still be read as lines.
bool LineReader::CrAhead() {
  off_t offset = ::lseek(fd_, 0, SEEK_CUR);
  const bool seekable = offset >= 0;
  std::unique_ptr<char[]> block;
  std::string kept;
  if (seekable) {
    // Not cleared: only the pages that pread fills are touched, none when
    // the first block held the whole file.
    block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  } else {
    kept.assign(next_, end_);
  }
  bool cr = false;
  for (;;) {
    std::size_t got;
    const char* data;
    if (seekable) {
      ssize_t n;
      do n = ::pread(fd_, block.get(), kBlockSize, offset);
      while (n < 0 && errno == EINTR);
      if (n < 0) ThrowIoFailure(name_, errno);
      got = static_cast<std::size_t>(n);
      data = block.get();
      offset += n;
    } else {
      const std::size_t old_size = kept.size();
      // Doubling, as a string grows, but never past the bound and one block.
      if (old_size + kBlockSize > kept.capacity())
        kept.reserve(std::min(std::max(2 * kept.capacity(), old_size + kBlockSize),
                              kMaxLookAhead + kBlockSize));
      kept.resize(old_size + kBlockSize);
      got = ReadBlock(kept.data() + old_size);
      kept.resize(old_size + got);
      data = kept.data() + old_size;
    }
    if (got == 0) break;
    const char* hit = FindCrOrCtrlZ(data, data + got);
    if (hit != data + got) {
      cr = *hit == '\r';
      break;
    }
    if (!seekable && kept.size() >= kMaxLookAhead) break;
  }
  // The lines are then read from the kept bytes first.
  if (!seekable) {
    held_ = std::move(kept);
    SetWindow(held_.data(), held_.size());
  }
  return cr;
}

void LineReader::SkipByteOrderMark() {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  // A pipe may give its first bytes one read at a time: enough of them for
  // the mark are read before it is looked for.
  if (fd_ >= 0 && next_ == end_ && more_) {
    std::size_t got = 0;
    while (got < kMark.size()) {
      const std::size_t n = ReadSome(fd_, storage_.get() + got, kBlockSize - got, name_);
      if (n == 0) {
        more_ = false;
        break;
      }
      got += n;
    }
    SetWindow(storage_.get(), got);
  }
  if (std::string_view(next_, static_cast<std::size_t>(end_ - next_)).starts_with(kMark))
    next_ += kMark.size();
}

std::size_t LineReader::ReadBlock(char* data) {
  if (beforeRead_) beforeRead_();
  return ReadSome(fd_, data, kBlockSize, name_);
}

int LineReader::Peek() {
  if (next_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(*next_);
}

void LineReader::ReadLine(std::string& line) {
  line.clear();
  if (!mode_decided_) DecideMode();
  const char end_mark = unix_lines_ ? '\n' : '\r';
  for (;;) {
    if (next_ == end_ && !Fill()) return;
    const char* p = Find(next_, end_, end_mark);
    if (line.size() < kMaxString)
      line.append(next_, std::min<std::size_t>(p - next_, kMaxString - line.size()));
    next_ = p;
    // The line goes on in the next block, or the file ends with it.
    if (p == end_) continue;
    ++next_;  // the CR, or the LF of a Unix file
    if (!unix_lines_ && Peek() == '\n') ++next_;
    return;
  }
}

bool LineReader::AtEnd() {
  if (!mode_decided_) DecideMode();
  return Peek() == -1;
}

bool LineReader::IsUnixText() {
  if (!mode_decided_) DecideMode();
  return unix_lines_;
}

void LineReader::Close() {
  more_ = false;
  next_ = end_ = nullptr;
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowIoFailure(name_, errno);
}

}  // namespace lineward
