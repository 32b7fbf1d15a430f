#include "platform/output_stream.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "util/io_failure.h"

namespace lineward {

namespace {

constexpr std::size_t kBufferSize = 1 << 18;

std::string_view LineEndText(OutputStream::LineEnd line_end) {
  return line_end == OutputStream::LineEnd::kCrLf ? "\r\n" : "\n";
}

bool StandardOutputIsTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) == 1 && term != nullptr && *term != '\0' &&
         std::strcmp(term, "dumb") != 0;
}

}  // namespace

OutputStream::OutputStream(int fd, std::string name, LineEnd line_end, bool owns_fd)
    : fd_(fd), name_(std::move(name)), line_end_(LineEndText(line_end)), owns_fd_(owns_fd) {
  if (fd_ < 0) return;
  // Not cleared: only the part that text fills is ever touched.
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  capacity_ = kBufferSize;
}

OutputStream::OutputStream(std::string* memory, LineEnd line_end)
    : name_("memory"), memory_(memory), line_end_(LineEndText(line_end)) {}

OutputStream::~OutputStream() {
  try {
    Close();
  } catch (const IoFailure&) {
    // Whoever needed to know has called Close already.
  }
}

void OutputStream::SetLineEnd(LineEnd line_end) { line_end_ = LineEndText(line_end); }

void OutputStream::WriteSlowly(std::string_view text) {
  if (memory_ != nullptr) {
    memory_->append(text);
    return;
  }
  if (fd_ < 0) return;
  if (text.size() > capacity_ - used_) {
    Flush();
    if (text.size() >= capacity_) {
      WriteOut(text.data(), text.size());
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void OutputStream::Flush() {
  if (used_ == 0) return;
  const std::size_t size = used_;
  used_ = 0;  // a failed write is reported once, not again by the destructor
  WriteOut(buffer_.get(), size);
}

void OutputStream::Close() {
  if (fd_ < 0) return;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  capacity_ = 0;
  if (owns_fd_ && ::close(fd) != 0) ThrowIoFailure(name_, errno);
}

void OutputStream::WriteOut(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error_number = errno;
      if (owns_fd_) ::close(fd_);
      fd_ = -1;
      capacity_ = 0;
      ThrowIoFailure(name_, error_number);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

Console::Console()
    : OutputStream(STDOUT_FILENO, "standard output", LineEnd::kLf, false),
      terminal_(StandardOutputIsTerminal()),
      fd_(STDOUT_FILENO) {}

Console::Console(int fd, std::string name, bool terminal)
    : OutputStream(fd, std::move(name), LineEnd::kLf, false), terminal_(terminal), fd_(fd) {}

Console::Console(std::string* memory, bool terminal)
    : OutputStream(memory, LineEnd::kLf), terminal_(terminal) {}

ScreenSize Console::size() const {
  if (fd_ < 0) return memory_size_;
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

}  // namespace lineward
