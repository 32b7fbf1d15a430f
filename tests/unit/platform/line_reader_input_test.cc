// How the line reader meets input that arrives in pieces: the look-ahead
// for a CR is bounded on a pipe, and the caller hears of every read.
#include <gtest/gtest.h>

#include <string>

#include "platform/line_reader.h"
#include "support/pipe_writer.h"

namespace lineward {
namespace {

TEST(LineReaderInputTest, PipeLookAheadStopsAtItsBound) {
  // LF lines filling more than the look-ahead, then a CR: the CR is never
  // seen, so the file is read by Unix rules and holds no more than the bound.
  const std::string line = std::string(99, 'u') + "\n";
  const std::size_t count = (LineReader::kMaxLookAhead + 2 * LineReader::kBlockSize) / line.size();
  std::string bytes;
  bytes.reserve(count * line.size() + 8);
  for (std::size_t i = 0; i < count; ++i) bytes += line;
  bytes += "a\rb\r";
  testing::PipeWriter writer(bytes);
  ASSERT_GE(writer.read_fd(), 0);
  LineReader reader(writer.read_fd(), "PIPE");
  std::string got;
  std::size_t lines = 0;
  do {
    reader.ReadLine(got);
    if (lines < count) {
      ASSERT_EQ(got, line.substr(0, 99)) << "line " << lines;
    }
    ++lines;
  } while (!reader.AtEnd());
  EXPECT_EQ(lines, count + 1);
  EXPECT_EQ(got, "a\rb\r") << "under Unix rules a CR is an ordinary character";
}

TEST(LineReaderInputTest, CallerHearsOfEveryReadOfTheLines) {
  struct Case {
    const char* what;
    std::string bytes;
    int reads;  // the reads of the lines, the one that meets the end included
  } cases[] = {
      {"an empty pipe", "", 1},
      {"a few lines", "a\r\nb\r\n", 2},
      {"more than a block", std::string(LineReader::kBlockSize + 10, 'x') + "\r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::PipeWriter writer(c.bytes);
    ASSERT_GE(writer.read_fd(), 0);
    LineReader reader(writer.read_fd(), "PIPE");
    int reads = 0;
    reader.SetBeforeRead([&reads] { ++reads; });
    std::string line;
    do reader.ReadLine(line);
    while (!reader.AtEnd());
    // A pipe gives its bytes in pieces of its own; at least this many reads.
    EXPECT_GE(reads, c.reads);
  }
}

}  // namespace
}  // namespace lineward
