#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/output_stream.h"
#include "util/run_counters.h"
#include "util/statistics_view.h"

namespace lineward {

// The live statistics on the screen: a header naming the cheat file, eight
// labelled counters and their numbers.
//
// On a terminal the numbers are rewritten in place. The display never asks
// the terminal where the cursor is: it knows it stands after the last label
// when the header is done, and from there it moves only relative to the
// bottom row it wrote, so scrolling and a wrapped header line do no harm. A
// scan refreshes once per line, far faster than anyone can read, so frames
// are drawn at most one every kFrameMilliseconds; the final refresh always
// draws. Before each read of the cheat file, which may keep the program
// waiting on slow input, the numbers are brought up to date, so the screen
// is never more than a moment behind the counters.
//
// Elsewhere (a pipe, a file) nothing is rewritten: the header lines come
// first, the scan's refreshes write nothing, and the final refresh writes
// each label with its value on a line of its own.
//
// The user may resize the terminal while the run goes on, and a terminal
// that wraps long lines anew (or cuts them) moves or loses what the moves
// rely on. So each frame looks at the window's size first. A block that
// still fits is drawn whole once after a change, labels too, where it
// stands; one that no longer fits (a line of it wider than the window, or
// fewer rows than it has) ends there, and the display goes on in the form
// it has off a terminal, from its header lines, for the rest of the run.
class StatisticsDisplay : public StatisticsView {
 public:
  // Shortest time between two frames during a scan.
  static constexpr int64_t kFrameMilliseconds = 40;
  // Narrower windows get the form without cursor moves: the block is 40
  // columns wide with numbers of 14 digits.
  static constexpr int kNarrowestTerminal = 40;
  // The clock is read once every this many refreshes of a scan, so that a
  // refresh costs next to nothing; the reads of the input bring the screen
  // up to date in between. Exposed for testing.
  static constexpr int kCallsPerClockRead = 4096;

  // `milliseconds` is a monotonic clock; `screen` and `counters` must
  // outlive the display.
  StatisticsDisplay(Console& screen, const RunCounters& counters, std::string cheatFileName,
                    std::function<int64_t()> milliseconds = MonotonicMilliseconds);

  // Terminal: moves to the number of row `rowOffset` (0 to 7) and writes
  // `value`. Otherwise: writes that row's label and `value` at the cursor.
  // Needs the header shown.
  void ShowCounter(int64_t value, int rowOffset);
  // Draws the current values whatever the time (showing the header first if
  // that has not happened). The cursor is left after the Missing games
  // number, with no line end.
  void ShowFinalStatistics();
  // Terminal, header shown: draws the current values when they differ from
  // those on the screen, whatever the time. Called before the input is read.
  void ShowPendingStatistics() override;

  bool header_shown() const { return header_shown_; }
  // Whether the numbers are rewritten in place (a terminal, wide enough).
  bool in_place() const { return in_place_; }

 protected:
  // ShowStatistics, first call: shows the header (on a terminal with the
  // labels, the cursor left after the last one). Later calls: the current
  // values, when a frame is due (the clock is looked at every
  // kCallsPerClockRead calls); nothing when the screen is not a terminal.
  int Refresh() override;

 private:
  void ShowHeader();
  // All eight counters, then a flush.
  void DrawValues();
  // In place, a frame of the scan: DrawValues, unless the window's size
  // has just ended the drawing in place.
  void DrawFrame();
  // True when the block, with numbers as wide as the current values, fits
  // a window of `size` (a size the terminal does not tell fits).
  bool Fits(ScreenSize size) const;
  // In place: what the window's size asks for before a frame. The block
  // is drawn whole after a change that it survives; when it no longer
  // fits, the cursor goes below it and the display is plain from then on.
  void FollowWindowSize();
  // In place: moves to the line of row `rowOffset`, to its number, or to
  // its start when `withLabel`, and writes the label there too.
  void MoveToRow(int rowOffset, bool withLabel);

  Console& screen_;
  const RunCounters& counters_;
  std::string cheatFileName_;
  std::function<int64_t()> milliseconds_;
  bool header_shown_ = false;
  bool in_place_;
  // In place: the window the block was last drawn for.
  ScreenSize drawn_size_;
  // In place: the next frame draws the labels too.
  bool redraw_labels_ = false;
  // Terminal: the row offset the cursor stands on.
  int cursor_row_ = 0;
  std::optional<int64_t> last_frame_ms_;
  // Terminal: the values the screen shows.
  RunCounters drawn_;
};

}  // namespace lineward
