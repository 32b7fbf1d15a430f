/*
 * Interprets terminal output as a small terminal emulator and keeps the resulting screen as a grid
 * of characters. Feed sends each byte to Print or ControlCharacter, or gathers an escape sequence
 * until its final byte, on which EndSequence acts. The parsing state outlives a call, so a
 * sequence may be split between two. Cursor positions count from 0 inside, but from 1 in sequences
 * and in Row. What is not handled is noted in unsupported_.
 */
#include "support/vt_screen.h"

#include <algorithm>
#include <cstdlib>

namespace lineward::testing {

namespace {

constexpr char kEscape = '\x1b';

}  // namespace

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns), rows_(rows), grid_(rows, std::string(columns, ' ')) {}

void VtScreen::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    switch (state_) {
      case State::kGround:
        if (c == kEscape) {
          state_ = State::kEscape;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
          ControlCharacter(c);
        } else {
          // Bytes from 0x80 up come here too, each filling one cell.
          Print(c);
        }
        break;
      case State::kEscape:
        if (c == '[') {
          state_ = State::kSequence;
          sequence_.clear();
        } else {
          state_ = State::kGround;
          Unsupported(std::string("^[") + c);
        }
        break;
      case State::kSequence:
        if ((c >= '0' && c <= '9') || c == ';') {
          sequence_ += c;
        } else {
          state_ = State::kGround;
          EndSequence(c);
        }
        break;
    }
  }
}

void VtScreen::Resize(int columns, int rows) {
  for (std::string& row : grid_) row.resize(static_cast<std::size_t>(columns), ' ');
  // Rows go from the top only as far as the cursor needs: at row_ 23, shrinking to 10 rows drops
  // 14 and leaves row_ at 9. With the cursor higher up, rows are cut from the bottom.
  const int dropped = std::max(0, row_ + 1 - rows);
  grid_.erase(grid_.begin(), grid_.begin() + dropped);
  row_ -= dropped;
  grid_.resize(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '));
  columns_ = columns;
  rows_ = rows;
  column_ = std::min(column_, columns - 1);
  wrap_pending_ = false;
}

std::string VtScreen::Row(int row) const {
  const std::string& text = grid_.at(row - 1);
  // For a blank row the search gives npos, and npos + 1 is 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void VtScreen::Print(char c) {
  // A character in the last column leaves the cursor there, and the wrap waits for the next one. A
  // full line followed by "\r\n" thus moves down one row, not two.
  if (wrap_pending_) {
    column_ = 0;
    LineFeed();
  }
  grid_[row_][column_] = c;
  if (column_ + 1 < columns_) {
    ++column_;
  } else {
    wrap_pending_ = true;
  }
}

void VtScreen::LineFeed() {
  wrap_pending_ = false;
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  grid_.erase(grid_.begin());
  grid_.emplace_back(columns_, ' ');
  ++scrolled_lines_;
}

void VtScreen::ControlCharacter(char c) {
  switch (c) {
    case '\r':
      column_ = 0;
      wrap_pending_ = false;
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      column_ = std::max(column_ - 1, 0);
      wrap_pending_ = false;
      break;
    default:
      // Caret notation: 0x07 becomes "^G" and 0x7f "^?".
      Unsupported(std::string{'^', static_cast<char>(c ^ 0x40)});
      break;
  }
}

void VtScreen::EndSequence(char final_byte) {
  wrap_pending_ = false;
  switch (final_byte) {
    case 'A':
      row_ = std::max(row_ - Parameter(0, 1), 0);
      break;
    case 'B':
      row_ = std::min(row_ + Parameter(0, 1), rows_ - 1);
      break;
    case 'C':
      column_ = std::min(column_ + Parameter(0, 1), columns_ - 1);
      break;
    case 'D':
      column_ = std::max(column_ - Parameter(0, 1), 0);
      break;
    case 'G':
      column_ = std::clamp(Parameter(0, 1), 1, columns_) - 1;
      break;
    case 'H':
      // On 80 by 24, "5;200" gives row_ 4 and column_ 79.
      row_ = std::clamp(Parameter(0, 1), 1, rows_) - 1;
      column_ = std::clamp(Parameter(1, 1), 1, columns_) - 1;
      break;
    default:
      Unsupported("^[[" + sequence_ + final_byte);
      break;
  }
}

int VtScreen::Parameter(std::size_t index, int fallback) const {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = sequence_.find(';', start);
    if (start == std::string::npos) return fallback;
    ++start;
  }
  // atoi stops at the next semicolon; an empty or zero parameter takes the fallback.
  const int value = std::atoi(sequence_.c_str() + start);
  return value == 0 ? fallback : value;
}

void VtScreen::Unsupported(std::string_view what) {
  unsupported_ += what;
  unsupported_ += ' ';
}

}  // namespace lineward::testing
