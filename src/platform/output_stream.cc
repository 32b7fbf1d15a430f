/*
 * Collects text in a buffer and moves it to a descriptor, on the caller's thread or through a
 * BackgroundWriter. Text that the inline Write cannot take goes to WriteSlowly, and full buffers,
 * Flush and Close go through HandOver, which writes the buffer itself or trades it for another
 * one. A failed write ends in Fail, which closes the stream and throws. TextWriter and Console
 * build on this and choose when writing moves to the thread.
 */
#include "platform/output_stream.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/worker_thread.h"
#include "util/io_failure.h"

namespace lineward {

namespace {

constexpr std::size_t kBufferSize = 1 << 18;
// The buffers of a stream written behind its caller: enough that a slow
// moment of the disk does not stop the caller, few enough to stay small.
constexpr std::size_t kBuffersBehind = 8;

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
  // With no descriptor capacity_ stays 0, so the inline Write passes everything on to WriteSlowly.
  if (fd_ < 0) return;
  // Not cleared: only the part that text fills is ever touched.
  own_buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  buffer_ = own_buffer_.get();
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
  // With 200,000 of 262,144 bytes used, a text of 100,000 exceeds the 62,144 left: the buffer goes
  // out first and the text then starts an empty one. Without a thread, a text of 262,144 bytes or
  // more is written straight from the caller's memory, after the buffered text so that the order
  // holds.
  if (text.size() > capacity_ - used_) {
    HandOver();
    if (text.size() >= capacity_ && behind_ == nullptr) {
      WriteOut(text.data(), text.size());
      return;
    }
  }
  // Behind the caller, a text larger than a buffer goes through the buffers.
  while (text.size() >= capacity_ - used_) {
    // A text that just fills the room is handed over here too, so used_ is below capacity_ after
    // the loop. From an empty buffer, 600,000 bytes go out as two full buffers, and 75,712 stay
    // behind.
    const std::size_t piece = capacity_ - used_;
    std::memcpy(buffer_ + used_, text.data(), piece);
    used_ += piece;
    text.remove_prefix(piece);
    HandOver();
  }
  std::memcpy(buffer_ + used_, text.data(), text.size());
  used_ += text.size();
}

void OutputStream::HandOver() {
  if (used_ == 0) return;
  const std::size_t size = used_;
  used_ = 0;  // a failed write is reported once, not again by the destructor
  if (behind_ == nullptr) {
    WriteOut(buffer_, size);
    return;
  }
  // Called before Hand, so the caller has noted its position for this number before the write can
  // fail.
  if (on_hand_over_) on_hand_over_(handed_);
  ++handed_;
  const int error_number = behind_->Hand(buffer_, size);
  if (error_number != 0) Fail(error_number);
  // The buffer handed over belongs to the writer now; filling goes on in another one.
  buffer_ = behind_->Take();
}

void OutputStream::Flush() {
  HandOver();
  if (flush_waits_) AwaitWritten();
}

void OutputStream::AwaitWritten() {
  if (behind_ == nullptr || fd_ < 0) return;
  const int error_number = behind_->AwaitWritten();
  if (error_number != 0) Fail(error_number);
}

void OutputStream::SetOnHandOver(std::function<void(std::uint64_t)> on_hand_over) {
  on_hand_over_ = std::move(on_hand_over);
}

void OutputStream::Close() {
  // Makes a second Close do nothing, such as the destructor's after an explicit Close or after
  // Fail.
  if (fd_ < 0) return;
  Flush();
  if (behind_ != nullptr) {
    // The thread writes to the same descriptor, so it must end before the close.
    const int error_number = behind_->Finish();
    if (error_number != 0) Fail(error_number);
  }
  const int fd = fd_;
  // Cleared before the close is tried, so that a failed close is not repeated by the destructor.
  fd_ = -1;
  capacity_ = 0;
  if (owns_fd_ && ::close(fd) != 0) ThrowIoFailure(name_, errno);
}

void OutputStream::WriteBehind(bool flush_waits) {
  // Nothing may be buffered yet when the thread starts: text in own_buffer_ is not carried over.
  if (fd_ < 0 || behind_ != nullptr) return;
  flush_waits_ = flush_waits;
  try {
    behind_ = std::make_unique<BackgroundWriter>(fd_, kBuffersBehind, kBufferSize);
  } catch (const std::system_error& error) {
    NoteThreadNotStarted("the thread that writes " + name_, error,
                         "the check writes it on its own thread");
    return;
  }
  // Released only once the writer exists; when its thread cannot start, the stream goes on with
  // this buffer.
  own_buffer_.reset();
  buffer_ = behind_->Take();
}

void OutputStream::WriteOut(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    // write may take only part of the data, so the loop goes on with the rest.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void OutputStream::Fail(int error_number) {
  // The writing thread has ended with the failed write; it is waited for
  // before the descriptor goes.
  if (behind_ != nullptr) {
    behind_->Finish();
    failed_buffer_ = behind_->failed_buffer();
  }
  if (owns_fd_) ::close(fd_);
  // Set before the throw, so that the destructor's Close returns at once and the descriptor is not
  // closed twice.
  fd_ = -1;
  capacity_ = 0;
  ThrowIoFailure(name_, error_number);
}

TextWriter::TextWriter(int fd, std::string name, LineEnd line_end, bool owns_fd)
    : OutputStream(fd, std::move(name), line_end, owns_fd) {
  struct stat st;
  // Pipes, terminals and other outputs that are not regular files stay on the caller's thread.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) WriteBehind();
}

Console::Console()
    : OutputStream(STDOUT_FILENO, "standard output", LineEnd::kLf, false),
      terminal_(StandardOutputIsTerminal()),
      fd_(STDOUT_FILENO) {}

void Console::WriteBehindIntoAFile() {
  struct stat st;
  // Passing true makes Flush wait for the thread, so flushed text is written before the caller
  // goes on.
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) WriteBehind(true);
}

Console::Console(int fd, std::string name, bool terminal)
    : OutputStream(fd, std::move(name), LineEnd::kLf, false), terminal_(terminal), fd_(fd) {}

Console::Console(std::string* memory, bool terminal)
    : OutputStream(memory, LineEnd::kLf), terminal_(terminal) {}

ScreenSize Console::size() const {
  // A console into memory keeps fd_ at -1, which selects the size given by set_size.
  if (fd_ < 0) return memory_size_;
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

}  // namespace lineward
