#include "platform/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "util/io_failure.h"

namespace lineward {

namespace {

constexpr char kCtrlZ = 26;

// Where the first `c` lies in [begin, end), or end.
const char* Find(const char* begin, const char* end, char c) {
  if (begin == end) return end;
  const void* found = std::memchr(begin, c, static_cast<std::size_t>(end - begin));
  return found == nullptr ? end : static_cast<const char*>(found);
}

// Where the last `c` lies in [begin, end), or nullptr. Lines are short, so
// the last line end is near the end.
const char* FindLast(const char* begin, const char* end, char c) {
  for (const char* p = end; p != begin;)
    if (*--p == c) return p;
  return nullptr;
}

// Where the first CR or Ctrl-Z lies in [begin, end), or end.
const char* FindCrOrCtrlZ(const char* begin, const char* end) {
  const char* cr = Find(begin, end, '\r');
  return Find(begin, cr, kCtrlZ);
}

// read() that retries on EINTR; throws IoFailure on error.
std::size_t ReadRetrying(int fd, char* data, std::size_t size, const std::string& name) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowIoFailure(name, errno);
  }
}

}  // namespace

// A Ctrl-Z ends the file, so nothing after it is ever read.
LineReader::LineReader(std::string_view bytes)
    : memory_(bytes.substr(0, std::min(bytes.find(kCtrlZ), bytes.size()))) {
  size_ = memory_.size();
}

LineReader::LineReader(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  struct stat st;
  reads_never_wait_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  if (reads_never_wait_) size_ = static_cast<uint64_t>(st.st_size);
}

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

std::size_t LineReader::CutAtCtrlZ(const char* data, std::size_t size) {
  const char* ctrl_z = Find(data, data + size, kCtrlZ);
  if (ctrl_z == data + size) return size;
  more_ = false;
  return static_cast<std::size_t>(ctrl_z - data);
}

std::size_t LineReader::ReadDescriptor(char* data, std::size_t size) {
  if (beforeRead_) beforeRead_();
  const std::size_t got = ReadRetrying(fd_, data, size, name_);
  if (got == 0) more_ = false;
  return CutAtCtrlZ(data, got);
}

std::size_t LineReader::ReadSome(char* data, std::size_t size) {
  // The bytes kept while the mode was decided come first.
  if (held_size_ > 0) {
    const std::string_view front = HeldFront();
    const std::size_t got = std::min(size, front.size());
    std::memcpy(data, front.data(), got);
    held_used_ += got;
    held_size_ -= got;
    if (held_used_ == kBlockSize || held_size_ == 0) {
      held_.pop_front();
      held_used_ = 0;
      if (held_.empty()) held_last_ = 0;
    }
    return got;
  }
  if (!more_) return 0;
  if (fd_ >= 0) return ReadDescriptor(data, size);
  // An empty view may have no data at all: nothing to copy then.
  const std::size_t got = std::min(size, memory_.size());
  if (got > 0) std::memcpy(data, memory_.data(), got);
  memory_.remove_prefix(got);
  if (memory_.empty()) more_ = false;
  return got;
}

std::string_view LineReader::HeldFront() const {
  if (held_.empty()) return {};
  const std::size_t end = held_.size() == 1 ? held_last_ : kBlockSize;
  return {held_.front().get() + held_used_, end - held_used_};
}

std::string_view LineReader::ReadHeld(std::size_t size) {
  if (held_.empty() || held_last_ == kBlockSize) {
    // Not cleared: reads fill what is used, and only that is touched.
    held_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    held_last_ = 0;
  }
  char* const fresh = held_.back().get() + held_last_;
  const std::size_t got = ReadDescriptor(fresh, std::min(size, kBlockSize - held_last_));
  held_last_ += got;
  held_size_ += got;
  return {fresh, got};
}

bool LineReader::SkipByteOrderMark() {
  constexpr std::string_view kMark = kByteOrderMark;
  if (fd_ < 0) {
    if (!memory_.starts_with(kMark)) return false;
    memory_.remove_prefix(kMark.size());
    return true;
  }
  // A pipe may give its first bytes one read at a time: enough of them for
  // the mark are read before it is looked for. They stand in the first
  // chunk, which is larger than the mark.
  while (more_ && held_size_ < kMark.size()) ReadHeld(kBlockSize);
  if (!HeldFront().starts_with(kMark)) return false;
  held_used_ += kMark.size();
  held_size_ -= kMark.size();
  return true;
}

// One CR anywhere before the first Ctrl-Z means DOS rules for the whole
// file. The first block read from a descriptor is held and given out first.
void LineReader::DecideMode() {
  mode_decided_ = true;
  if (fd_ < 0) {
    unix_lines_ = memory_.find('\r') == std::string_view::npos;
    return;
  }
  if (more_ && held_size_ == 0) ReadHeld(kBlockSize);
  for (std::size_t i = 0; i < held_.size(); ++i) {
    const char* begin = held_[i].get() + (i == 0 ? held_used_ : 0);
    const char* end = held_[i].get() + (i + 1 == held_.size() ? held_last_ : kBlockSize);
    if (Find(begin, end, '\r') != end) {
      unix_lines_ = false;
      return;
    }
  }
  if (!more_) {
    unix_lines_ = true;
    return;
  }
  const off_t offset = ::lseek(fd_, 0, SEEK_CUR);
  unix_lines_ = !(offset >= 0 ? CrAheadInFile(offset) : CrAheadKept());
}

bool LineReader::CrAheadInFile(int64_t offset) {
  // Not cleared: only the pages that pread fills are touched, none when the
  // first block held the whole file.
  const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  for (;;) {
    ssize_t got;
    do got = ::pread(fd_, block.get(), kBlockSize, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    if (got < 0) ThrowIoFailure(name_, errno);
    if (got == 0) return false;
    const char* end = block.get() + got;
    const char* hit = FindCrOrCtrlZ(block.get(), end);
    if (hit != end) return *hit == '\r';
    offset += got;
  }
}

// Never more than the look-ahead is held.
bool LineReader::CrAheadKept() {
  while (more_ && held_size_ < kMaxLookAhead) {
    const std::string_view fresh = ReadHeld(kMaxLookAhead - held_size_);
    if (fresh.find('\r') != std::string_view::npos) return true;
  }
  return false;
}

bool LineReader::IsUnixText() {
  if (!mode_decided_) DecideMode();
  return unix_lines_;
}

bool LineReader::ReadBlock(TextBlock& block) {
  if (!mode_decided_) DecideMode();
  block.unix_lines_ = unix_lines_;
  block.continues_line_ = line_open_;
  block.open_end_ = false;
  // Room for a carried line start (less than one read), reads after it up
  // to a block's worth, the LF of a CR LF that the last block split, and the
  // padding.
  const std::size_t capacity = 2 * block_size_ + 1 + TextBlock::kPadding;
  if (block.capacity_ < capacity) {
    // Not cleared: reads fill what is used, and only that is touched.
    block.storage_ = std::make_unique_for_overwrite<char[]>(capacity);
    block.capacity_ = capacity;
  }
  const char mark = unix_lines_ ? '\n' : '\r';
  char* start = block.storage_.get();
  if (!carry_.empty()) std::memcpy(start, carry_.data(), carry_.size());
  char* end = start + carry_.size();
  carry_.clear();
  for (;;) {
    if (static_cast<std::size_t>(end - start) >= block_size_) {
      // A block's worth without a line end: a piece of a long line.
      block.open_end_ = true;
      break;
    }
    char* fresh = end;
    const std::size_t got = ReadSome(fresh, block_size_);
    if (got == 0) break;  // the end of the file: the block holds what is left
    end = fresh + got;
    if (skip_lf_) {
      // Only a block's first read follows the CR that ended the last one.
      skip_lf_ = false;
      if (*fresh == '\n') start = ++fresh;
    }
    const char* last = FindLast(fresh, end, mark);
    if (last == nullptr) continue;  // the bytes so far are all of one line
    const char* after = last + 1;
    if (!unix_lines_) {
      if (after == end)
        skip_lf_ = true;
      else if (*after == '\n')
        ++after;
    }
    // The line that this block cannot end begins the next one.
    carry_.assign(after, static_cast<std::size_t>(end - after));
    end = const_cast<char*>(after);
    break;
  }
  std::memset(end, 0, TextBlock::kPadding);
  block.data_ = start;
  block.size_ = static_cast<std::size_t>(end - start);
  // A line whose last piece ended the file ends with an empty piece.
  const bool any = block.size_ > 0 || line_open_;
  line_open_ = block.open_end_;
  return any;
}

void LineReader::ReadLine(std::string& line) {
  line.clear();
  TextLine next;
  if (AtEnd() || !lines_.Next(next)) return;
  line.assign(next.text);
  // A long line: its pieces follow, up to the one that ends it.
  while (lines_.AtEnd() && block_.open_end()) {
    if (!ReadBlock(block_)) return;
    lines_ = LineCursor(block_);
    if (lines_.Next(next)) line.append(next.text);
  }
}

bool LineReader::AtEnd() {
  while (lines_.AtEnd()) {
    if (!ReadBlock(block_)) return true;
    lines_ = LineCursor(block_);
  }
  return false;
}

void LineReader::Close() {
  more_ = false;
  memory_ = {};
  held_.clear();
  held_size_ = held_used_ = held_last_ = 0;
  carry_.clear();
  line_open_ = false;
  lines_ = LineCursor();
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowIoFailure(name_, errno);
}

}  // namespace lineward
