#include "run/statistics_display.h"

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
      milliseconds_(std::move(milliseconds)) {}

int StatisticsDisplay::Refresh() {
  if (!header_shown_) {
    ShowHeader();
    return 0;
  }
  // Off a terminal the scan's refreshes write nothing at all.
  if (!screen_.is_terminal()) return std::numeric_limits<int>::max();
  const int64_t now = milliseconds_();
  if (!last_frame_ms_ || now - *last_frame_ms_ >= kFrameMilliseconds) {
    last_frame_ms_ = now;
    DrawValues();
  }
  return kCallsPerClockRead - 1;
}

void StatisticsDisplay::ShowPendingStatistics() {
  if (!header_shown_ || !screen_.is_terminal() || counters_ == drawn_) return;
  last_frame_ms_ = milliseconds_();
  DrawValues();
}

void StatisticsDisplay::ShowCounter(int64_t value, int rowOffset) {
  if (screen_.is_terminal()) {
    const int move = rowOffset - cursor_row_;
    if (move != 0) {
      screen_.Write("\x1b[");
      screen_.Write(Decimal(move < 0 ? -move : move));
      screen_.Write(move < 0 ? 'A' : 'B');
    }
    screen_.Write(kToNumberColumn);
    cursor_row_ = rowOffset;
  } else {
    screen_.Write(kLabels[rowOffset]);
  }
  screen_.Write(Decimal(value));
}

void StatisticsDisplay::ShowFinalStatistics() {
  if (!header_shown_) ShowHeader();
  DrawValues();
}

void StatisticsDisplay::ShowHeader() {
  screen_.Write("Statistics for ");
  screen_.Write(cheatFileName_);
  screen_.Write(" :");
  screen_.WriteLineEnd();
  screen_.Write("Number of : ");
  screen_.WriteLineEnd();
  if (screen_.is_terminal()) {
    for (int row = 0; row < kRowCount; ++row) {
      if (row > 0) screen_.WriteLineEnd();
      screen_.Write(kLabels[row]);
    }
    cursor_row_ = kRowCount - 1;
  }
  screen_.Flush();
  header_shown_ = true;
}

void StatisticsDisplay::DrawValues() {
  for (int row = 0; row < kRowCount; ++row) {
    // Off a terminal the counters stand on lines of their own.
    if (row > 0 && !screen_.is_terminal()) screen_.WriteLineEnd();
    ShowCounter(counters_.*kCounters[row], row);
  }
  drawn_ = counters_;
  screen_.Flush();
}

}  // namespace lineward
