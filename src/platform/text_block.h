#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "util/byte_masks.h"

namespace lineward {

// A piece of a text file as LineReader::ReadBlock gives it: whole lines
// with their line ends (only the file's last block may end with a line that
// has none), read by the file's rules. The block owns its bytes, so lines
// taken from it stay valid until it is read into again.
//
// A line longer than a block comes in pieces: blocks that hold nothing but
// a piece of it (`open_end`), then a block that `continues_line` and whose
// first line is the line's last piece (empty when the file ends with the
// piece before).
class TextBlock {
 public:
  // Zero bytes after the end of the text, so that a search may look at 64
  // bytes at a time without a test for the end.
  static constexpr std::size_t kPadding = 64;

  std::string_view text() const { return {data_, size_}; }
  // True when LF ends a line (a Unix text file), false for CR (DOS rules).
  bool unix_lines() const { return unix_lines_; }
  // True when the block begins inside a line that an earlier block began.
  bool continues_line() const { return continues_line_; }
  // True when the block holds no line end: all of it is a piece of one
  // line, which goes on in the next block.
  bool open_end() const { return open_end_; }

 private:
  friend class LineReader;

  std::unique_ptr<char[]> storage_;
  std::size_t capacity_ = 0;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool unix_lines_ = false;
  bool continues_line_ = false;
  bool open_end_ = false;
};

// One line of a block.
struct TextLine {
  std::string_view text;   // the line without its line end
  std::string_view whole;  // every byte it takes in the block, its line end included
};

// Takes the lines of a block one at a time: under DOS rules a CR ends a
// line, with an LF right after it as part of the line end, and a lone LF is
// an ordinary character; under Unix rules an LF ends a line. The line ends
// are found 64 bytes at a time (the block's padding makes the last window
// readable), not by a search per line.
class LineCursor {
 public:
  LineCursor() = default;
  // The lines of `block` from the byte offset `begin`, where a line begins.
  explicit LineCursor(const TextBlock& block, std::size_t begin = 0)
      : data_(block.text().data()),
        size_(block.text().size()),
        next_(begin),
        window_(begin / 64 * 64),
        mark_(block.unix_lines() ? '\n' : '\r'),
        unix_lines_(block.unix_lines()) {
    if (window_ < size_) marks_ = Marks(window_) & (~uint64_t{0} << (begin - window_));
  }

  // True when every line has been taken.
  bool AtEnd() const { return next_ == size_; }
  // Where the next line begins: a byte offset in the block.
  std::size_t position() const { return next_; }

  // Takes the next line into `line`; false when there is none left.
  bool Next(TextLine& line) {
    if (next_ == size_) return false;
    const std::size_t begin = next_;
    std::size_t end = size_;  // the line's end mark, or the block's end
    while (marks_ == 0 && window_ + 64 < size_) {
      window_ += 64;
      marks_ = Marks(window_);
    }
    std::size_t line_end = 0;
    if (marks_ != 0) {
      end = window_ + static_cast<std::size_t>(std::countr_zero(marks_));
      marks_ &= marks_ - 1;
      line_end = 1;
      if (!unix_lines_ && end + 1 < size_ && data_[end + 1] == '\n') line_end = 2;
    }
    const std::size_t length = end - begin;
    line.text = std::string_view(data_ + begin, length);
    line.whole = std::string_view(data_ + begin, length + line_end);
    next_ = end + line_end;
    return true;
  }

 private:
  // The end marks among the 64 bytes from `at`, none past the block's end.
  uint64_t Marks(std::size_t at) const {
    const uint64_t marks = EqualMask64(data_ + at, mark_);
    return size_ - at >= 64 ? marks : marks & ((uint64_t{1} << (size_ - at)) - 1);
  }

  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t next_ = 0;    // where the next line begins
  std::size_t window_ = 0;  // where the 64 bytes of `marks_` begin
  uint64_t marks_ = 0;      // the end marks of that window not passed yet
  char mark_ = '\r';
  bool unix_lines_ = false;
};

}  // namespace lineward
