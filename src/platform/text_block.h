#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "util/text.h"

namespace lineward {

// A piece of a text file as LineReader::ReadBlock gives it: whole lines
// with their line ends (only the file's last block may end with a line that
// has none), read by the file's rules. The block owns its bytes, so lines
// taken from it stay valid until it is read into again.
class TextBlock {
 public:
  // Readable bytes after the end of the text, so that a search may look at
  // 64 bytes at a time without a test for the end.
  static constexpr std::size_t kPadding = 64;

  std::string_view text() const { return {data_, size_}; }
  // True when LF ends a line (a Unix text file), false for CR (DOS rules).
  bool unix_lines() const { return unix_lines_; }

 private:
  friend class LineReader;

  std::unique_ptr<char[]> storage_;
  std::size_t capacity_ = 0;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool unix_lines_ = false;
};

// One line of a block.
struct TextLine {
  std::string_view text;   // the line, cut at 255 characters, without its line end
  std::string_view whole;  // every byte it takes in the block, its line end included
};

// Takes the lines of a block one at a time: under DOS rules a CR ends a
// line, with an LF right after it as part of the line end, and a lone LF is
// an ordinary character; under Unix rules an LF ends a line.
class LineCursor {
 public:
  LineCursor() = default;
  explicit LineCursor(const TextBlock& block)
      : data_(block.text().data()),
        size_(block.text().size()),
        mark_(block.unix_lines() ? '\n' : '\r'),
        unix_lines_(block.unix_lines()) {}

  // True when every line has been taken.
  bool AtEnd() const { return next_ == size_; }

  // Takes the next line into `line`; false when there is none left.
  bool Next(TextLine& line) {
    if (next_ == size_) return false;
    const char* begin = data_ + next_;
    const void* found = std::memchr(begin, mark_, size_ - next_);
    const char* end = found == nullptr ? data_ + size_ : static_cast<const char*>(found);
    std::size_t line_end = 0;
    if (end != data_ + size_) {
      line_end = 1;
      if (!unix_lines_ && end + 1 != data_ + size_ && end[1] == '\n') line_end = 2;
    }
    const std::size_t length = static_cast<std::size_t>(end - begin);
    line.text = std::string_view(begin, std::min(length, kMaxString));
    line.whole = std::string_view(begin, length + line_end);
    next_ += length + line_end;
    return true;
  }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t next_ = 0;
  char mark_ = '\r';
  bool unix_lines_ = false;
};

}  // namespace lineward
