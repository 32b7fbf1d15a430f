#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lineward {

// Mends the two faults of real XML game lists before the XML parser sees
// them, and nothing else:
// - blank lines and UTF-8 byte order marks ahead of the first "<" (the XML
//   declaration must be the very first thing) are dropped;
// - a bare "&" that begins no reference ("Joe & Mac") becomes "&amp;", the
//   character itself, except inside comments and CDATA sections, where an
//   "&" is already just a character.
// The bytes arrive in pieces of any size; a reference or a "<!" that a seam
// cuts is held until the next piece decides it (a few dozen bytes at most),
// so the filter's memory does not grow with the file.
class XmlInputFilter {
 public:
  // `output` receives the mended bytes, in order, in pieces of any size.
  explicit XmlInputFilter(std::function<void(std::string_view)> output)
      : output_(std::move(output)) {}

  // Mends the next piece of the file.
  void Feed(std::string_view bytes);
  // The file has ended: what was held is decided and handed on.
  void Finish();

  // The lines dropped ahead of the first "<", to add to the parser's line
  // numbers.
  int64_t dropped_lines() const { return dropped_lines_; }

 private:
  enum class State { kStart, kText, kComment, kCdata };

  // Mends `data` from its start and hands it on up to where something
  // undecided begins, unless `final`; returns how many bytes were taken.
  std::size_t Scan(std::string_view data, bool final);
  // Passes over blanks and byte order marks; returns where they end, or
  // where an undecided byte order mark begins.
  std::size_t SkipStart(std::string_view data, std::size_t at, bool final);

  std::function<void(std::string_view)> output_;
  State state_ = State::kStart;
  std::string held_;  // the undecided end of the last piece
  int64_t dropped_lines_ = 0;
  bool dropped_cr_ = false;  // the last dropped byte was a CR (a CR LF is one line end)
};

}  // namespace lineward
