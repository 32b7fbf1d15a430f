/*
 * Checks VtScreen, the small terminal model on which display output is replayed, by feeding it
 * short byte strings and reading back rows and cursor. Rows and columns count from 1, and a row
 * comes back without its trailing blanks. What the model does not know is recorded in
 * unsupported(), so tests that replay output can demand that it stays empty.
 */
#include "support/vt_screen.h"

#include <gtest/gtest.h>

namespace lineward::testing {
namespace {

TEST(VtScreenTest, ReplaysWhatATerminalShows) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;  // the top rows of a 10x4 screen
    int cursor_row;
    // After a full row the cursor still stands in column 10, not 11; the wrap waits for the next
    // character.
    int cursor_column;
  } cases[] = {
      {"text, CR and LF", "ab\r\ncd", {"ab", "cd", "", ""}, 2, 3},
      {"LF keeps the column", "ab\ncd", {"ab", "  cd", "", ""}, 2, 5},
      {"a full row waits for the next character to wrap",
       "0123456789",
       {"0123456789", "", "", ""},
       1,
       10},
      {"then wraps", "0123456789x", {"0123456789", "x", "", ""}, 2, 2},
      {"CR cancels the wrap", "0123456789\r\n", {"0123456789", "", "", ""}, 2, 1},
      {"LF at the bottom scrolls", "1\r\n2\r\n3\r\n4\r\n5", {"2", "3", "4", "5"}, 4, 2},
      {"moves up, down, right, left",
       "ab\r\ncd\x1b[1A\x1b[3Cx\x1b[2Dy\x1b[2Bz",
       {"ab  yx", "cd", "     z", ""},
       3,
       7},
      {"moves stop at the edges",
       "\x1b[9A\x1b[99Cx\x1b[9B\x1b[99D",
       {"         x", "", "", ""},
       4,
       1},
      {"a missing or zero count is one", "\x1b[C\x1b[0Cx", {"  x", "", "", ""}, 1, 4},
      {"column and position", "\x1b[3;4Hx\x1b[7Gy", {"", "", "   x  y", ""}, 3, 8},
      {"backspace", "ab\bc", {"ac", "", "", ""}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VtScreen vt(10, 4);
    vt.Feed(c.bytes);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(vt.Row(row), c.rows[row - 1]) << "row " << row;
    EXPECT_EQ(vt.cursor_row(), c.cursor_row);
    EXPECT_EQ(vt.cursor_column(), c.cursor_column);
    EXPECT_EQ(vt.unsupported(), "");
  }
}

TEST(VtScreenTest, SequencesMaySpanFeeds) {
  VtScreen vt(10, 4);
  // The sequence is cut after the escape byte and again after its count, so the state must last
  // from one Feed to the next. Once complete it moves one column left, and x replaces b.
  vt.Feed("ab\x1b");
  vt.Feed("[1");
  vt.Feed("Dx");
  EXPECT_EQ(vt.Row(1), "ax");
}

TEST(VtScreenTest, RecordsWhatItDoesNotKnow) {
  VtScreen vt(10, 4);
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // 7 would become part of the escape.
  vt.Feed(
      "\x1b[2J\x1b"
      "7\a\x1b[?25lx");
  EXPECT_EQ(vt.unsupported(), "^[[2J ^[7 ^G ^[[? ");
  EXPECT_EQ(vt.scrolled_lines(), 0);
}

TEST(VtScreenTest, CountsScrolledLines) {
  VtScreen vt(10, 4);
  vt.Feed("1\n2\n3\n4\n5\n6");
  // Six lines on four rows push two off the top.
  EXPECT_EQ(vt.scrolled_lines(), 2);
}

TEST(VtScreenTest, ResizeCutsRowsAndKeepsTheCursorsRow) {
  VtScreen vt(10, 4);
  vt.Feed("abcdefgh\r\n12\r\n34\r\n56");
  vt.Resize(4, 2);
  // The two rows from the top went; what stood beyond column 4 is lost.
  EXPECT_EQ(vt.Row(1), "34");
  EXPECT_EQ(vt.Row(2), "56");
  EXPECT_EQ(vt.cursor_row(), 2);
  EXPECT_EQ(vt.cursor_column(), 3);
  vt.Resize(10, 3);
  // Goes up from the row of "56" to that of "34" and writes in column 9, past the old width: the
  // regained columns are blank.
  vt.Feed("\x1b[1A\x1b[9Gx");
  EXPECT_EQ(vt.Row(1), "34      x");
  EXPECT_EQ(vt.Row(3), "");
}

}  // namespace
}  // namespace lineward::testing
