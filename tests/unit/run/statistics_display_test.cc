/*
 * Drives StatisticsDisplay with counters and a clock that the tests own, and compares the bytes it
 * writes. The fixture's Start joins a Console to a string, Take empties that string between steps,
 * and time moves when a test changes now_. Off a terminal the display writes two header lines and,
 * at the final refresh, the labelled values; on a terminal it writes the labels first and then
 * redraws the numbers with cursor moves, limited by a time window. Some tests replay the bytes on
 * a VtScreen, and one sends them through a pipe to check flushing.
 */
#include "run/statistics_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "platform/output_stream.h"
#include "support/statistics_labels.h"
#include "support/vt_screen.h"
#include "util/run_counters.h"

namespace lineward {
namespace {

constexpr const auto& kLabels = testing::kStatisticsLabels;

const std::string kPlainHeader = "Statistics for CHEAT.DAT :\nNumber of : \n";
// The last label has no line end, so the cursor rests on the Missing games row, and frames count
// their way up from there.
const std::string kTerminalHeader = kPlainHeader +
                                    "       - Games found    : \n"
                                    "       - Correct cheats : \n"
                                    "       - Ignored cheats : \n"
                                    "       - Total cheats   : \n"
                                    "       - Errors found   : \n"
                                    "       - Unwanted games : \n"
                                    "       - Bad game names : \n"
                                    "       - Missing games  : ";
// A frame of the counters 1 to 8, drawn from the cursor's place after the
// Missing games label (or number).
const std::string kFrameOneToEight =
    "\x1b[7A\r\x1b[26C1"
    "\x1b[1B\r\x1b[26C2"
    "\x1b[1B\r\x1b[26C3"
    "\x1b[1B\r\x1b[26C4"
    "\x1b[1B\r\x1b[26C5"
    "\x1b[1B\r\x1b[26C6"
    "\x1b[1B\r\x1b[26C7"
    "\x1b[1B\r\x1b[26C8";
// Every frame starts by going up from the bottom row to the top one.
constexpr std::string_view kFrameStart = "\x1b[7A";

// Eight different values, so a number drawn on the wrong row shows up in the comparison.
void SetOneToEight(RunCounters& counters) { counters = {1, 2, 3, 4, 5, 6, 7, 8}; }

// Counts frames by the seven-row climb that opens each one; the single-row steps down inside a
// frame do not match it.
int CountFrames(std::string_view output) {
  int frames = 0;
  for (std::size_t at = output.find(kFrameStart); at != std::string_view::npos;
       at = output.find(kFrameStart, at + 1)) {
    ++frames;
  }
  return frames;
}

class StatisticsDisplayTest : public ::testing::Test {
 protected:
  // May be called again within a test to get a fresh display on the same output_ and counters_.
  // Bytes already in output_ stay there until Take.
  void Start(bool terminal, std::string cheat_file_name = "CHEAT.DAT") {
    screen_ = std::make_unique<Console>(&output_, terminal);
    display_ = std::make_unique<StatisticsDisplay>(*screen_, counters_, std::move(cheat_file_name),
                                                   [this] {
                                                     // Counted so that a test can put a limit on how
                                                     // often the display asks for the time.
                                                     ++clock_reads_;
                                                     return now_;
                                                   });
  }
  // What the display wrote since the last call.
  std::string Take() { return std::exchange(output_, {}); }
  void Refresh(int times) {
    for (int i = 0; i < times; ++i) display_->ShowStatistics();
  }

  // The string, counters and clock are declared before the console and display that refer to them,
  // so they are destroyed after them.
  std::string output_;
  RunCounters counters_;
  int64_t now_ = 5000;
  int clock_reads_ = 0;
  std::unique_ptr<Console> screen_;
  std::unique_ptr<StatisticsDisplay> display_;
};

TEST_F(StatisticsDisplayTest, PlainFirstRefreshWritesOnlyTheTwoHeaderLines) {
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"a short name", "CHEAT.DAT"},
      {"the longest name, written whole", std::string(255, 'N')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Take();
    Start(false, c.name);
    // Building the display writes no header; the first refresh does that.
    EXPECT_FALSE(display_->header_shown());
    display_->ShowStatistics();
    EXPECT_TRUE(display_->header_shown());
    EXPECT_EQ(Take(), "Statistics for " + c.name + " :\nNumber of : \n");
  }
}

TEST_F(StatisticsDisplayTest, PlainScanRefreshesWriteNothing) {
  Start(false);
  display_->ShowStatistics();
  Take();
  // The calls run through ten clock-read periods while the time moves on, so the silence belongs
  // to the plain form and not to a window that stands still.
  for (int i = 0; i < 10 * StatisticsDisplay::kCallsPerClockRead; ++i) {
    ++counters_.totalCheats;
    now_ += 100;
    display_->ShowStatistics();
  }
  EXPECT_EQ(Take(), "");
}

TEST_F(StatisticsDisplayTest, PlainFinalRefreshWritesEachLabelWithItsValue) {
  Start(false);
  display_->ShowStatistics();
  Take();
  // Zero and negative values are written like the others, and the last line gets no line end.
  counters_ = {3, 40, 5, 45, 12, 0, 1, -2};
  display_->ShowFinalStatistics();
  EXPECT_EQ(Take(),
            "       - Games found    : 3\n"
            "       - Correct cheats : 40\n"
            "       - Ignored cheats : 5\n"
            "       - Total cheats   : 45\n"
            "       - Errors found   : 12\n"
            "       - Unwanted games : 0\n"
            "       - Bad game names : 1\n"
            "       - Missing games  : -2");
}

TEST_F(StatisticsDisplayTest, FinalRefreshBeforeTheHeaderShowsTheHeaderFirst) {
  SetOneToEight(counters_);
  struct Case {
    bool terminal;
    std::string expected;
  } cases[] = {
      {false, kPlainHeader + kLabels[0] + "1\n" + kLabels[1] + "2\n" + kLabels[2] + "3\n" +
                  kLabels[3] + "4\n" + kLabels[4] + "5\n" + kLabels[5] + "6\n" + kLabels[6] +
                  "7\n" + kLabels[7] + "8"},
      {true, kTerminalHeader + kFrameOneToEight},
  };
  // Plain output writes each label together with its number, while the terminal gets the whole
  // block of labels first and then one frame of numbers over it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal ? "terminal" : "plain");
    Take();
    Start(c.terminal);
    display_->ShowFinalStatistics();
    EXPECT_TRUE(display_->header_shown());
    EXPECT_EQ(Take(), c.expected);
  }
}

TEST_F(StatisticsDisplayTest, TerminalHeaderShowsTheLabelsWithoutNumbers) {
  Start(true);
  display_->ShowStatistics();
  EXPECT_EQ(Take(), kTerminalHeader);
}

TEST_F(StatisticsDisplayTest, TerminalFirstScanRefreshDrawsEveryNumberInPlace) {
  Start(true);
  display_->ShowStatistics();
  Take();
  SetOneToEight(counters_);
  // No time has passed since the header, yet this call draws: the header does not open a frame
  // window.
  display_->ShowStatistics();
  EXPECT_EQ(Take(), kFrameOneToEight);
}

TEST_F(StatisticsDisplayTest, TerminalFramesComeAtMostOnceAWindow) {
  // The clock is read about once in this many calls, so a batch is enough for the display to
  // notice that a window has ended.
  constexpr int kBatch = StatisticsDisplay::kCallsPerClockRead;
  Start(true);
  display_->ShowStatistics();
  Take();
  Refresh(1);
  EXPECT_EQ(CountFrames(Take()), 1) << "the first scan refresh draws at once";

  Refresh(100 * kBatch);
  EXPECT_EQ(Take(), "") << "no time has passed";

  now_ += StatisticsDisplay::kFrameMilliseconds - 1;
  Refresh(10 * kBatch);
  EXPECT_EQ(Take(), "") << "the window is not over";

  // Now exactly kFrameMilliseconds have passed since the last frame, and that boundary already
  // counts as over.
  now_ += 1;
  Refresh(kBatch);
  EXPECT_EQ(CountFrames(Take()), 1) << "the window is over: one frame";
  Refresh(10 * kBatch);
  EXPECT_EQ(Take(), "");

  display_->ShowFinalStatistics();
  EXPECT_EQ(CountFrames(Take()), 1) << "the final refresh draws whatever the time";
}

TEST_F(StatisticsDisplayTest, TerminalFinalFrameShowsTheLatestValues) {
  Start(true);
  display_->ShowStatistics();
  // The first call wrote the header; this one draws a frame and so opens the window in which the
  // later refresh is skipped.
  display_->ShowStatistics();
  Take();
  SetOneToEight(counters_);
  display_->ShowStatistics();  // within the window: skipped
  EXPECT_EQ(Take(), "");
  display_->ShowFinalStatistics();
  EXPECT_EQ(Take(), kFrameOneToEight);
}

TEST_F(StatisticsDisplayTest, ScanRefreshesSeldomReadTheClock) {
  constexpr int kRefreshes = 100 * StatisticsDisplay::kCallsPerClockRead;
  Start(true);
  display_->ShowStatistics();
  for (int i = 0; i < kRefreshes; ++i) {
    ++now_;
    display_->ShowStatistics();
  }
  // The extra one leaves room for a read at the first scan refresh. With 100 batches of calls the
  // limit is 101 reads, although the time changes before each call.
  EXPECT_LE(clock_reads_, kRefreshes / StatisticsDisplay::kCallsPerClockRead + 1);
}

TEST_F(StatisticsDisplayTest, TerminalCounterMovesRelativeToTheCursor) {
  Start(true);
  display_->ShowStatistics();
  Take();
  // Each step starts where the one before left the cursor: from row 7 to row 3 is four up, back
  // again four down, then no move, then seven up to row 0. The return and 26 columns to the right
  // step over the label, which is 26 characters wide.
  struct Step {
    int32_t value;
    int row;
    const char* expected;
  } steps[] = {
      {-42, 3, "\x1b[4A\r\x1b[26C-42"},  // up from the bottom row
      {5, 7, "\x1b[4B\r\x1b[26C5"},      // down again
      {9, 7, "\r\x1b[26C9"},             // same row: no row move
      {0, 0, "\x1b[7A\r\x1b[26C0"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expected);
    display_->ShowCounter(step.value, step.row);
    EXPECT_EQ(Take(), step.expected);
  }
}

TEST_F(StatisticsDisplayTest, NumbersAreWrittenWithoutPadding) {
  // The lowest 32-bit value is written as a subtraction because in C++ the minus sign is not part
  // of the literal, and 2147483648 by itself does not fit in 32 bits.
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {100, "100"},
      {32768, "32768"},  // beyond 16 bits
      {-1, "-1"},
      {2147483647, "2147483647"},
      {-2147483647 - 1, "-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const bool terminal : {false, true}) {
      Take();
      Start(terminal);
      display_->ShowStatistics();
      Take();
      // Row 7 is where the cursor rests after the terminal header, so no row move comes before the
      // number. Plain output has not written the label yet and puts it in front.
      display_->ShowCounter(c.value, 7);
      const std::string expected =
          terminal ? std::string("\r\x1b[26C") + c.text : std::string(kLabels[7]) + c.text;
      EXPECT_EQ(Take(), expected);
    }
  }
}

TEST_F(StatisticsDisplayTest, TerminalNumbersLandBesideTheirLabels) {
  Start(true);
  display_->ShowStatistics();
  for (int step = 1; step <= 300; ++step) {
    now_ += 3;
    // No counter shrinks from one step to the next, so a later number covers the earlier one
    // completely and nothing has to be erased.
    counters_ = {step, 2 * step, step, 3 * step, step / 2, step / 10, step / 7, 0};
    display_->ShowStatistics();
  }
  counters_.missingGames = 1234;
  display_->ShowFinalStatistics();

  // A terminal's driver sends each "\n" as CR LF.
  std::string sent;
  for (const char c : output_) sent += c == '\n' ? std::string("\r\n") : std::string(1, c);
  testing::VtScreen vt(80, 24);
  vt.Feed(sent);
  EXPECT_EQ(vt.unsupported(), "");
  // The loop's formulas at step 300, with integer division: 300 / 2 = 150, 300 / 10 = 30, 300 / 7
  // = 42. The last value is the one set after the loop.
  const int32_t values[8] = {300, 600, 300, 900, 150, 30, 42, 1234};
  EXPECT_EQ(vt.Row(1), "Statistics for CHEAT.DAT :");
  EXPECT_EQ(vt.Row(2), "Number of :");
  // Two header lines stand above the block, so counter row 0 is screen row 3 and the cursor ends
  // on screen row 10.
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(vt.Row(3 + row), kLabels[row] + std::to_string(values[row]));
  }
  EXPECT_EQ(vt.cursor_row(), 10);
  // Numbers begin in column 27, right after the label; the four digits of 1234 leave the cursor in
  // column 31.
  EXPECT_EQ(vt.cursor_column(), 27 + 4);
}

// The frame must be on the screen when the refresh returns, not in a buffer.
TEST_F(StatisticsDisplayTest, EveryFrameIsFlushed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The write end stays open during the test, so a blocking read on the empty pipe would wait for
  // ever; this way it fails and drain returns.
  ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  // Collects what has reached the pipe so far. Bytes still held in a buffer would be missing from
  // the result.
  auto drain = [&fds] {
    std::string bytes;
    std::array<char, 4096> chunk;
    ssize_t got;
    while ((got = read(fds[0], chunk.data(), chunk.size())) > 0) bytes.append(chunk.data(), got);
    return bytes;
  };
  {
    Console screen(fds[1], "pipe", true);
    StatisticsDisplay display(screen, counters_, "CHEAT.DAT", [this] { return now_; });
    display.ShowStatistics();
    EXPECT_EQ(drain(), kTerminalHeader);
    SetOneToEight(counters_);
    display.ShowStatistics();
    EXPECT_EQ(drain(), kFrameOneToEight);
    // No counter has changed since the last frame, but the final refresh draws the whole frame all
    // the same.
    display.ShowFinalStatistics();
    EXPECT_EQ(drain(), kFrameOneToEight);
  }
  // The block above has ended, so the display and its console are gone before the descriptors are
  // closed.
  close(fds[0]);
  close(fds[1]);
}

TEST_F(StatisticsDisplayTest, PendingValuesAreDrawnBeforeTheInputIsRead) {
  Start(true);
  display_->ShowStatistics();
  Refresh(1);
  Take();
  display_->ShowPendingStatistics();
  EXPECT_EQ(Take(), "") << "the screen shows the counters already";
  // Changed within the frame window, where the scan's refreshes skip.
  SetOneToEight(counters_);
  Refresh(1);
  EXPECT_EQ(Take(), "");
  display_->ShowPendingStatistics();
  EXPECT_EQ(Take(), kFrameOneToEight) << "whatever the time, before a read that may wait";
  // The call before brought the screen up to date, so nothing is pending any more.
  display_->ShowPendingStatistics();
  EXPECT_EQ(Take(), "");
}

TEST_F(StatisticsDisplayTest, PendingValuesWriteNothingOffATerminal) {
  Start(false);
  display_->ShowStatistics();
  Take();
  SetOneToEight(counters_);
  // The counters did change, so there is something pending; it is the plain form that keeps this
  // call silent.
  display_->ShowPendingStatistics();
  EXPECT_EQ(Take(), "");
}

TEST_F(StatisticsDisplayTest, CountersPastThirtyTwoBitsAreShownWhole) {
  Start(false);
  display_->ShowStatistics();
  Take();
  // 1 shifted left by 33 is 8589934592. Cut to 32 bits it would show as 0.
  counters_.totalCheats = int64_t{1} << 33;
  display_->ShowFinalStatistics();
  EXPECT_NE(Take().find(std::string(kLabels[3]) + "8589934592"), std::string::npos);
}

// The terminal as it receives `output`: each "\n" sent as CR LF.
std::string AsSent(std::string_view output) {
  // VtScreen keeps the column on a bare "\n", so without the added "\r" each line would start
  // where the one before ended.
  std::string sent;
  for (const char c : output) sent += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return sent;
}

// Which windows the block is drawn in place in: 40 columns and 8 rows at
// least, and room for the widest number; a size the terminal does not
// tell (0) counts as room enough.
TEST_F(StatisticsDisplayTest, InPlaceOnlyWhereTheBlockFits) {
  struct Case {
    const char* note;
    ScreenSize size;
    int64_t largest;
    bool in_place;
  };
  // A label takes 26 columns and 123456789012345 has 15 digits, 41 in all: one too many for the
  // window of 40, an exact fit for 41.
  const Case cases[] = {
      {"a usual terminal", {80, 24}, 0, true},
      {"the narrowest", {40, 8}, 0, true},
      {"one column short", {39, 24}, 0, false},
      {"one row short", {80, 7}, 0, false},
      {"size untold", {0, 0}, 0, true},
      {"a number wider than the room after its label", {40, 24}, 123456789012345, false},
      {"the same number in a wider window", {41, 24}, 123456789012345, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Start(true);
    // The size must be set before the first refresh, because that call picks the in-place or the
    // plain header.
    screen_->set_size(c.size);
    counters_ = {};
    counters_.totalCheats = c.largest;
    display_->ShowStatistics();
    EXPECT_EQ(display_->in_place(), c.in_place);
    EXPECT_EQ(Take(), c.in_place ? kTerminalHeader : kPlainHeader);
  }
}

// A terminal that cuts lines when it gets narrower (xterm) loses the end of
// the labels; the first frame after a change of size draws them again.
TEST_F(StatisticsDisplayTest, ResizedTerminalGetsTheLabelsDrawnAgain) {
  Start(true);
  screen_->set_size({80, 24});
  display_->ShowStatistics();
  SetOneToEight(counters_);
  display_->ShowStatistics();
  testing::VtScreen vt(80, 24);
  vt.Feed(AsSent(Take()));
  // Dragged through 20 columns to 45: the labels lost their last columns.
  vt.Resize(20, 24);
  // Widening does not bring back what was cut. The first 20 characters of a row survive, which for
  // row 3 end just after "Games found".
  vt.Resize(45, 24);
  ASSERT_EQ(vt.Row(3), "       - Games found");
  screen_->set_size({45, 24});

  counters_.missingGames = 80;
  now_ += StatisticsDisplay::kFrameMilliseconds;
  // A full batch is needed to reach a clock read, which then finds the window over and draws the
  // one frame that repairs the labels.
  Refresh(StatisticsDisplay::kCallsPerClockRead);
  const std::string redrawn = Take();
  // The return in front puts the label at the first column, over what is left of the old one.
  EXPECT_NE(redrawn.find(std::string("\r") + kLabels[0] + "1"), std::string::npos) << redrawn;
  counters_.missingGames = 81;
  display_->ShowFinalStatistics();
  // Only the first frame after the change draws the labels.
  const std::string last = Take();
  EXPECT_EQ(last.find(kLabels[0]), std::string::npos) << last;
  vt.Feed(AsSent(redrawn + last));

  EXPECT_EQ(vt.unsupported(), "");
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    // Rows 0 to 6 still hold 1 to 7; row 7 must show 81 from the final frame, not 80 from the
    // redrawn one.
    EXPECT_EQ(vt.Row(3 + row), kLabels[row] + std::to_string(row == 7 ? 81 : row + 1));
  }
  EXPECT_EQ(vt.cursor_row(), 10);
}

// Too narrow a window (or a number grown too wide for it) ends the block
// where it stands: below it come the header lines again, and the rest of
// the run is what a pipe gets, with the final values on lines of their own.
TEST_F(StatisticsDisplayTest, TooNarrowTerminalGoesOnInThePlainForm) {
  Start(true);
  screen_->set_size({80, 24});
  display_->ShowStatistics();
  SetOneToEight(counters_);
  display_->ShowStatistics();
  Take();

  // Twelve columns cannot hold even a label of 26, so the block can no longer be updated in place.
  screen_->set_size({12, 24});
  counters_.totalCheats = 40;
  now_ += StatisticsDisplay::kFrameMilliseconds;
  Refresh(StatisticsDisplay::kCallsPerClockRead);
  EXPECT_FALSE(display_->in_place());
  // The cursor was resting after the Missing games number, so a line end comes first and the new
  // header starts on a line of its own.
  EXPECT_EQ(Take(), "\n" + kPlainHeader);

  // Wide again: the rest of the run stays plain.
  screen_->set_size({30, 24});
  now_ += StatisticsDisplay::kFrameMilliseconds;
  Refresh(StatisticsDisplay::kCallsPerClockRead);
  display_->ShowPendingStatistics();
  EXPECT_EQ(Take(), "");
  display_->ShowFinalStatistics();
  std::string plain;
  const int64_t values[8] = {1, 2, 3, 40, 5, 6, 7, 8};
  // The header was already repeated at the switch, so the values follow it directly, with line
  // ends between the rows and none after the last.
  for (int row = 0; row < 8; ++row)
    plain += (row > 0 ? "\n" : "") + std::string(kLabels[row]) + std::to_string(values[row]);
  EXPECT_EQ(Take(), plain);
}

}  // namespace
}  // namespace lineward
