#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/background_writer.h"

namespace lineward {

// A buffered output to a file descriptor (or, for tests, to a string). Text
// collects in a large buffer that is written in one piece when full, on
// Flush and on Close. Every failed write or close throws IoFailure naming
// the file: nothing is ever lost silently.
class OutputStream {
 public:
  enum class LineEnd { kCrLf, kLf };

  // Writes to `fd`; closes it at the end when `owns_fd`.
  OutputStream(int fd, std::string name, LineEnd line_end, bool owns_fd);
  // Appends everything to `*memory` (tests, fuzzing).
  OutputStream(std::string* memory, LineEnd line_end);
  // Flushes and closes what is still open, ignoring failures: the paths that
  // care call Close first.
  virtual ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Appends `text`; the buffer is written out first when `text` does not fit.
  void Write(std::string_view text) {
    // The common case, kept inline: a piece into a buffer with room to spare.
    if (text.size() < capacity_ - used_) {
      std::memcpy(buffer_ + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    WriteSlowly(text);
  }
  void Write(char c) { Write(std::string_view(&c, 1)); }
  // Writes the line end: CR LF or LF.
  void WriteLineEnd() { Write(line_end_); }
  // Makes `line_end` the end of every line written from now on.
  void SetLineEnd(LineEnd line_end);
  // The line end that WriteLineEnd writes.
  std::string_view line_end() const { return line_end_; }
  // Text shorter than this goes into the buffer without a write to the
  // file; longer text writes the buffer out first. Unbounded for a stream
  // into memory.
  std::size_t room() const {
    return memory_ != nullptr ? std::numeric_limits<std::size_t>::max() : capacity_ - used_;
  }
  void Flush();
  // Flushes and closes the descriptor.
  void Close();
  // Waits until the buffers handed to the thread behind the caller are
  // written (not the one being filled), and throws IoFailure when a write
  // failed; with no thread behind the caller there is nothing to wait for.
  void AwaitWritten();

  // A failed write behind the caller is met later than it was made. So
  // that the caller can still tell where it was, `on_hand_over` is called
  // as each buffer is handed over, with its number (0, 1, ...), and after a
  // failure failed_buffer() gives the number of the one that failed.
  void SetOnHandOver(std::function<void(std::uint64_t)> on_hand_over);
  std::optional<std::uint64_t> failed_buffer() const { return failed_buffer_; }

 protected:
  // From now on the buffers are written by a thread of their own, while
  // the next is filled (BackgroundWriter); a failed write is thrown by
  // the Write, Flush or Close that follows it. Where no thread can be
  // started, standard error says so and the writing stays on the caller.
  // With `flush_waits`, Flush returns only once everything is written, so
  // that what follows on another descriptor comes after it.
  void WriteBehind(bool flush_waits = false);

 private:
  // Write for text that does not fit, and for a stream that buffers nothing.
  void WriteSlowly(std::string_view text);
  // Writes the buffer out, or hands it to the thread behind the caller.
  void HandOver();
  void WriteOut(const char* data, std::size_t size);
  // Ends the stream after a failed write with `error_number`, and throws.
  [[noreturn]] void Fail(int error_number);

  int fd_ = -1;
  std::string name_;
  std::string* memory_ = nullptr;
  std::string_view line_end_;
  bool owns_fd_ = false;
  std::unique_ptr<char[]> own_buffer_;
  std::unique_ptr<BackgroundWriter> behind_;
  std::function<void(std::uint64_t)> on_hand_over_;
  std::uint64_t handed_ = 0;  // buffers handed over
  bool flush_waits_ = false;
  std::optional<std::uint64_t> failed_buffer_;
  char* buffer_ = nullptr;  // the buffer being filled: `own_buffer_`, or one of `behind_`'s
  std::size_t used_ = 0;
  // The buffer's size; 0 when nothing is buffered (memory, no descriptor).
  std::size_t capacity_ = 0;
};

// The corrected database: its lines end with CR LF unless SetLineEnd says LF.
// Into a regular file it is written behind the caller (WriteBehind).
class TextWriter : public OutputStream {
 public:
  TextWriter(int fd, std::string name, LineEnd line_end, bool owns_fd);
  explicit TextWriter(std::string* memory) : OutputStream(memory, LineEnd::kCrLf) {}
};

// The size of a terminal's window; 0 where the terminal does not tell.
struct ScreenSize {
  int columns = 0;
  int rows = 0;
};

// The screen: standard output, LF line ends. It knows whether it is a
// terminal that allows cursor moves (a tty, TERM set and not "dumb"), and
// the window's size at the moment it is asked.
class Console : public OutputStream {
 public:
  // Standard output.
  Console();
  // The open descriptor `fd` (not closed at the end), in the mode given.
  Console(int fd, std::string name, bool terminal);
  // A screen that collects into `*memory`; `terminal` says which mode the
  // statistics display is to use.
  Console(std::string* memory, bool terminal);
  bool is_terminal() const { return terminal_; }
  // Into a regular file, the text is written behind the caller; Flush
  // still returns only once it is written. For a report of many findings.
  void WriteBehindIntoAFile();

  // The terminal's window now (it may change at any time: the user resizes
  // it); zeros when the descriptor is no terminal or does not tell. A screen
  // into memory gives what set_size gave it.
  ScreenSize size() const;
  // Exposed for testing.
  void set_size(ScreenSize size) { memory_size_ = size; }

 private:
  bool terminal_ = false;
  int fd_ = -1;
  ScreenSize memory_size_;
};

}  // namespace lineward
