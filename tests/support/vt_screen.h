#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lineward::testing {

// A small terminal of fixed size that replays what a program wrote to a
// terminal, so a test can look at the screen a person would see. It knows
// printable characters (one cell per byte), autowrap at the right edge (the
// wrap waits for the next character, as on xterm), CR, LF (scrolling at the
// bottom row), BS, and the cursor moves ESC[nA, ESC[nB, ESC[nC, ESC[nD,
// ESC[nG and ESC[r;cH. Anything else is recorded in unsupported().
class VtScreen {
 public:
  explicit VtScreen(int columns = 80, int rows = 24);

  // Interprets `bytes`; an escape sequence may be split across calls.
  void Feed(std::string_view bytes);

  // The window resized as xterm does it, without wrapping lines anew: each
  // row is cut to `columns` (what is cut is lost) or filled with blanks;
  // fewer rows drop rows from the top so that the cursor's row stays, more
  // rows add empty ones at the bottom; the cursor stays within the window.
  void Resize(int columns, int rows);

  // The text of `row` (from 1 at the top), trailing blanks dropped.
  std::string Row(int row) const;
  // The cursor, counted from 1 at the top left.
  int cursor_row() const { return row_ + 1; }
  int cursor_column() const { return column_ + 1; }
  // How many lines scrolled off the top.
  int scrolled_lines() const { return scrolled_lines_; }
  // The control bytes and sequences that were not understood, each shown
  // with ESC as "^[" and followed by a blank.
  const std::string& unsupported() const { return unsupported_; }

 private:
  void Print(char c);
  void LineFeed();
  void ControlCharacter(char c);
  void EndSequence(char final_byte);
  // Parameter `index` of the sequence, or `fallback` when absent or 0.
  int Parameter(std::size_t index, int fallback) const;
  void Unsupported(std::string_view what);

  enum class State { kGround, kEscape, kSequence };

  int columns_;
  int rows_;
  std::vector<std::string> grid_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  int scrolled_lines_ = 0;
  State state_ = State::kGround;
  std::string sequence_;
  std::string unsupported_;
};

}  // namespace lineward::testing
