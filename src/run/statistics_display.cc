/*
 * Shows eight counters under a header, either redrawn in place on a terminal or written once as
 * plain lines. Refresh and ShowPendingStatistics draw through DrawFrame, which first checks the
 * window size; ShowFinalStatistics writes the values in both modes. `in_place_` selects the mode
 * and only ever goes from true to false, while `cursor_row_` tracks the cursor, so everything
 * written within the block must leave it correct.
 */
#include "run/statistics_display.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include "util/text.h"

namespace lineward {

namespace {

constexpr int kRowCount = 8;

// Every label is 26 characters long, so every number starts at column 27.
constexpr std::array<std::string_view, kRowCount> kLabels = {
    "       - Games found    : ", "       - Correct cheats : ", "       - Ignored cheats : ",
    "       - Total cheats   : ", "       - Errors found   : ", "       - Unwanted games : ",
    "       - Bad game names : ", "       - Missing games  : ",
};

// In the same order as kLabels: one row index selects both the label and its counter.
constexpr std::array<int64_t RunCounters::*, kRowCount> kCounters = {
    &RunCounters::gamesFound,   &RunCounters::correctCheats, &RunCounters::ignoredCheats,
    &RunCounters::totalCheats,  &RunCounters::errorsFound,   &RunCounters::unwantedGames,
    &RunCounters::badGameNames, &RunCounters::missingGames,
};

// Back to column 1, then right over the label.
constexpr std::string_view kToNumberColumn = "\r\x1b[26C";

}  // namespace

StatisticsDisplay::StatisticsDisplay(Console& screen, const RunCounters& counters,
                                     std::string cheatFileName,
                                     std::function<int64_t()> milliseconds)
    : screen_(screen),
      counters_(counters),
      cheatFileName_(std::move(cheatFileName)),
      milliseconds_(std::move(milliseconds)),
      in_place_(screen.is_terminal()) {}

// The first call shows only the header. The result grows as calls matter less: 0 after the header,
// kCallsPerClockRead - 1 while drawing in place, the largest int once nothing is drawn here.
int StatisticsDisplay::Refresh() {
  if (!header_shown_) {
    ShowHeader();
    return 0;
  }
  // Off a terminal the scan's refreshes write nothing at all.
  if (!in_place_) return std::numeric_limits<int>::max();
  const int64_t now = milliseconds_();
  // With no frame drawn yet, the first one is due at once.
  if (!last_frame_ms_ || now - *last_frame_ms_ >= kFrameMilliseconds) {
    last_frame_ms_ = now;
    DrawFrame();
  }
  return kCallsPerClockRead - 1;
}

// Draws without waiting for the frame interval, but only when a counter differs from what was last
// drawn. Setting the frame time makes the next Refresh count from here.
void StatisticsDisplay::ShowPendingStatistics() {
  if (!header_shown_ || !in_place_ || counters_ == drawn_) return;
  last_frame_ms_ = milliseconds_();
  DrawFrame();
}

void StatisticsDisplay::ShowCounter(int64_t value, int rowOffset) {
  if (in_place_) {
    MoveToRow(rowOffset, redraw_labels_);
  } else {
    screen_.Write(kLabels[rowOffset]);
  }
  screen_.Write(Decimal(value));
}

void StatisticsDisplay::MoveToRow(int rowOffset, bool withLabel) {
  const int move = rowOffset - cursor_row_;
  // A move of 0 must write nothing, as terminals take a count of 0 as 1. From row 7 to row 0 the
  // move is -7, written as 7 with 'A' for up; 'B' is down.
  if (move != 0) {
    screen_.Write("\x1b[");
    screen_.Write(Decimal(move < 0 ? -move : move));
    screen_.Write(move < 0 ? 'A' : 'B');
  }
  cursor_row_ = rowOffset;
  if (withLabel) {
    screen_.Write('\r');
    screen_.Write(kLabels[rowOffset]);
  } else {
    screen_.Write(kToNumberColumn);
  }
}

// A size of 0 is taken as unknown and passes. If the longest counter is 12345, the block needs 26
// + 5 = 31 columns, and never fewer than kNarrowestTerminal.
bool StatisticsDisplay::Fits(ScreenSize size) const {
  std::size_t widest = 0;
  for (const auto counter : kCounters)
    widest = std::max(widest, Decimal(counters_.*counter).size());
  const bool wide_enough =
      size.columns == 0 || (size.columns >= kNarrowestTerminal &&
                            static_cast<std::size_t>(size.columns) >= kLabels[0].size() + widest);
  return wide_enough && (size.rows == 0 || size.rows >= kRowCount);
}

void StatisticsDisplay::FollowWindowSize() {
  const ScreenSize size = screen_.size();
  if (!Fits(size)) {
    // Below the block, whatever the terminal made of it: the driver's final
    // refresh writes the labels and values after these header lines.
    if (cursor_row_ != kRowCount - 1) MoveToRow(kRowCount - 1, false);
    screen_.WriteLineEnd();
    // Must come before ShowHeader, which would otherwise measure the window again and could draw
    // the labels in place.
    in_place_ = false;
    ShowHeader();
    return;
  }
  // A resize may have disturbed the labels, so the next DrawValues writes them again with the
  // numbers.
  if (size.columns != drawn_size_.columns || size.rows != drawn_size_.rows) {
    redraw_labels_ = true;
    drawn_size_ = size;
  }
}

void StatisticsDisplay::ShowFinalStatistics() {
  if (!header_shown_) ShowHeader();
  if (in_place_) FollowWindowSize();
  // Not DrawFrame, which would write no values off a terminal. The cursor stays behind the last
  // number; the callers add the line end.
  DrawValues();
}

void StatisticsDisplay::ShowHeader() {
  if (in_place_) {
    drawn_size_ = screen_.size();
    in_place_ = Fits(drawn_size_);
  }
  screen_.Write("Statistics for ");
  screen_.Write(cheatFileName_);
  screen_.Write(" :");
  screen_.WriteLineEnd();
  screen_.Write("Number of : ");
  screen_.WriteLineEnd();
  if (in_place_) {
    for (int row = 0; row < kRowCount; ++row) {
      if (row > 0) screen_.WriteLineEnd();
      screen_.Write(kLabels[row]);
    }
    // No line end follows the last label, so the cursor is still on that row, where MoveToRow
    // starts counting.
    cursor_row_ = kRowCount - 1;
  }
  screen_.Flush();
  header_shown_ = true;
}

void StatisticsDisplay::DrawFrame() {
  FollowWindowSize();
  // FollowWindowSize may just have left the in-place mode; the values then wait for
  // ShowFinalStatistics.
  if (in_place_) DrawValues();
}

void StatisticsDisplay::DrawValues() {
  for (int row = 0; row < kRowCount; ++row) {
    // Off a terminal the counters stand on lines of their own.
    if (row > 0 && !in_place_) screen_.WriteLineEnd();
    ShowCounter(counters_.*kCounters[row], row);
  }
  redraw_labels_ = false;
  // ShowPendingStatistics compares against this copy to skip a redraw that would change nothing.
  drawn_ = counters_;
  screen_.Flush();
}

}  // namespace lineward
