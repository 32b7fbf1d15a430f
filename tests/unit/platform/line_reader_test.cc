#include "platform/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pipe_writer.h"
#include "support/test_support.h"
#include "util/io_failure.h"

namespace lineward {
namespace {

// Every line up to AtEnd, the way the scanner reads.
std::vector<std::string> ReadAll(LineReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  do {
    reader.ReadLine(line);
    lines.push_back(line);
  } while (!reader.AtEnd());
  return lines;
}

// The byte that ends a DOS text file.
const std::string kCtrlZ = "\x1a";

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

std::vector<LineCase> LineCases() {
  const std::string long_line(300, 'x');
  return {
      {"empty file gives one empty line", "", {""}},
      {"Ctrl-Z first", kCtrlZ + "abc\r\n", {""}},
      {"CR LF lines", "a\r\nb\r\n", {"a", "b"}},
      {"CR alone ends a line", "a\rb\r", {"a", "b"}},
      {"last line without line end", "a\r\nb", {"a", "b"}},
      {"CR LF then Ctrl-Z adds no line", "a\r\n" + kCtrlZ, {"a"}},
      {"Ctrl-Z inside a line ends it and the file", "ab" + kCtrlZ + "cd\r\nef\r\n", {"ab"}},
      {"lone LF is a character under DOS rules", "a\nb\r\nc\r\n", {"a\nb", "c"}},
      {"LF-only file: each LF ends a line", "a\nb\n", {"a", "b"}},
      {"LF-only file without final line end", "a\n\nb", {"a", "", "b"}},
      {"LF before a Ctrl-Z, CR after it: still Unix", "a\nb" + kCtrlZ + "\r\n", {"a", "b"}},
      {"empty lines kept", "\r\n\r\na\r\n", {"", "", "a"}},
      {"CR LF split is one line end", "a\r\n\r\n", {"a", ""}},
      {"300 characters whole", long_line + "\r\nnext\r\n", {long_line, "next"}},
      {"exactly 255 kept", std::string(255, 'y') + "\n", {std::string(255, 'y')}},
  };
}

TEST(LineReaderTest, MemoryLines) {
  for (const LineCase& c : LineCases()) {
    SCOPED_TRACE(c.what);
    LineReader reader(c.bytes);
    EXPECT_EQ(ReadAll(reader), c.lines);
  }
}

TEST(LineReaderTest, FileLinesMatchMemoryLines) {
  testing::ScopedTempDir dir;
  for (const LineCase& c : LineCases()) {
    SCOPED_TRACE(c.what);
    testing::WriteFile(dir.File("f"), c.bytes);
    auto reader = LineReader::Open(dir.File("f"), "F");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(ReadAll(*reader), c.lines);
    reader->Close();
  }
}

// The decision is there before the first line, and asking for it reads no
// line away.
TEST(LineReaderTest, IsUnixTextBeforeTheFirstLine) {
  const struct {
    const char* what;
    std::string bytes;
    bool unix_text;
  } cases[] = {
      {"LF lines", "a\nb\n", true},
      {"CR LF lines", "a\r\nb\r\n", false},
      {"one CR at the end", "a\nb\nc\r", false},
      {"a CR after the Ctrl-Z does not count", "a\n\x1a\r\n", true},
      {"empty file", "", true},
  };
  testing::ScopedTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LineReader memory(c.bytes);
    EXPECT_EQ(memory.IsUnixText(), c.unix_text);
    testing::WriteFile(dir.File("f"), c.bytes);
    auto file = LineReader::Open(dir.File("f"), "F");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->IsUnixText(), c.unix_text);
    // The same lines as from a reader that was never asked.
    LineReader unasked(c.bytes);
    EXPECT_EQ(ReadAll(*file), ReadAll(unasked));
    EXPECT_EQ(file->IsUnixText(), c.unix_text);
  }
}

// The lines of `bytes` after SkipByteOrderMark, read from memory, from a
// file and from a pipe that gives one byte per read at first.
std::vector<std::vector<std::string>> LinesWithoutMark(const std::string& bytes) {
  std::vector<std::vector<std::string>> results;
  LineReader memory(bytes);
  memory.SkipByteOrderMark();
  results.push_back(ReadAll(memory));

  testing::ScopedTempDir dir;
  testing::WriteFile(dir.File("f"), bytes);
  auto file = LineReader::Open(dir.File("f"), "F");
  file->SkipByteOrderMark();
  results.push_back(ReadAll(*file));

  int fds[2];
  if (pipe(fds) != 0) return {};
  if (fork() == 0) {
    close(fds[0]);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      (void)!write(fds[1], &bytes[i], 1);
      if (i < 4) usleep(10000);  // the reader sees these bytes one by one
    }
    _exit(0);
  }
  close(fds[1]);
  LineReader piped(fds[0], "PIPE");
  piped.SkipByteOrderMark();
  results.push_back(ReadAll(piped));
  wait(nullptr);
  return results;
}

TEST(LineReaderTest, ByteOrderMarkAtTheStartIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"mark, then DOS lines", mark + "[GLOBAL]\r\nx\r\n", {"[GLOBAL]", "x"}},
      {"mark, then Unix lines", mark + "a\nb\n", {"a", "b"}},
      {"the mark alone", mark, {""}},
      {"no mark", "ab\r\n", {"ab"}},
      {"part of a mark is kept",
       "\xEF\xBB"
       "a\r\n",
       {"\xEF\xBB"
        "a"}},
      {"a second mark is kept", mark + mark + "a\n", {mark + "a"}},
      {"a mark after the first byte is kept", "a" + mark + "\n", {"a" + mark}},
      {"a Ctrl-Z first ends the file", "\x1a" + mark, {""}},
      {"the line after the mark whole without it",
       mark + std::string(300, 'x') + "\n",
       {std::string(300, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& lines : LinesWithoutMark(c.bytes))
      EXPECT_EQ(lines, c.lines);
  }
}

TEST(LineReaderTest, EmptyViewWithoutDataGivesOneEmptyLine) {
  LineReader reader{std::string_view()};
  EXPECT_EQ(ReadAll(reader), std::vector<std::string>{""});
  TextBlock block;
  EXPECT_FALSE(LineReader(std::string_view()).ReadBlock(block));
}

TEST(LineReaderTest, PastTheEndGivesEmptyLines) {
  LineReader reader("a\r\n");
  std::string line;
  reader.ReadLine(line);
  EXPECT_EQ(line, "a");
  EXPECT_TRUE(reader.AtEnd());
  line = "stale";
  reader.ReadLine(line);
  EXPECT_EQ(line, "");
}

// What a reader of `bytes` through a pipe gives: the reads then come in
// the pipe's own pieces, not in whole blocks.
std::vector<std::string> ReadAllThroughPipe(const std::string& bytes) {
  testing::PipeWriter writer(bytes);
  LineReader reader(writer.read_fd(), "PIPE");
  return ReadAll(reader);
}

TEST(LineReaderTest, PipeInputIsReadWhole) {
  const std::string bytes = std::string(2u << 20, 'a') + "\nb\n";
  EXPECT_EQ(ReadAllThroughPipe(bytes), (std::vector<std::string>{std::string(2u << 20, 'a'), "b"}));
}

// A CR far beyond the first block still decides DOS rules for the whole
// file, and lines crossing block boundaries stay whole.
TEST(LineReaderTest, LargeFileModeAndBlockBoundaries) {
  testing::ScopedTempDir dir;
  std::string bytes;
  for (int i = 0; bytes.size() < 3u << 20; ++i) {
    std::string line = "line" + std::to_string(i) + std::string(i % 97, 'z');
    bytes += line + "\n";
  }
  bytes += "tail\r\n";
  testing::WriteFile(dir.File("big"), bytes);
  auto reader = LineReader::Open(dir.File("big"), "BIG");
  ASSERT_NE(reader, nullptr);
  std::string line;
  reader->ReadLine(line);
  // DOS rules: everything up to the CR is one line, whole.
  EXPECT_EQ(line, bytes.substr(0, bytes.size() - 2));
  EXPECT_TRUE(reader->AtEnd());

  // The same without the CR: a Unix file, every line back.
  bytes.resize(bytes.size() - 6);
  testing::WriteFile(dir.File("big"), bytes);
  reader = LineReader::Open(dir.File("big"), "BIG");
  std::size_t count = 0, pos = 0;
  do {
    reader->ReadLine(line);
    const std::size_t eol = bytes.find('\n', pos);
    ASSERT_EQ(line, bytes.substr(pos, eol - pos)) << "line " << count;
    pos = eol + 1;
    ++count;
  } while (!reader->AtEnd());
  EXPECT_EQ(pos, bytes.size());
}

// Where a block ends, a line may be cut in two, a CR LF split, a Ctrl-Z
// come first: the lines are the same as from memory, where no block ends.
TEST(LineReaderTest, LinesAcrossBlockBoundaries) {
  constexpr std::size_t kBlock = LineReader::kBlockSize;
  // `count` bytes of `c`: padding up to a chosen place in the file.
  const auto pad = [](std::size_t count, char c) { return std::string(count, c); };
  const std::string head = "first\r\n";  // 7 bytes
  const std::vector<LineCase> cases = {
      {"CR ends block one, its LF begins block two",
       head + pad(kBlock - 8, 'b') + "\r\nnext\r\n",
       {"first", pad(kBlock - 8, 'b'), "next"}},
      {"CR LF ends block one exactly",
       head + pad(kBlock - 9, 'b') + "\r\nnext\r\n",
       {"first", pad(kBlock - 9, 'b'), "next"}},
      {"short line split between the blocks",
       head + pad(kBlock - 17, 'p') + "\r\n" + "0123456789abcdefghij\r\nlast",
       {"first", pad(kBlock - 17, 'p'), "0123456789abcdefghij", "last"}},
      {"long line split between the blocks, whole",
       head + pad(kBlock - 107, 'p') + "\r\n" + pad(100, 'x') + pad(200, 'y') + "\r\nlast\r\n",
       {"first", pad(kBlock - 107, 'p'), pad(100, 'x') + pad(200, 'y'), "last"}},
      {"lines of several blocks, whole",
       head + pad(3 * kBlock + 5, 'm') + "\r\n" + pad(2 * kBlock, 'n') + "\r\nlast\r\n",
       {"first", pad(3 * kBlock + 5, 'm'), pad(2 * kBlock, 'n'), "last"}},
      {"Ctrl-Z in block two ends its line and the file",
       head + pad(kBlock, 'q') + "\r\nab" + kCtrlZ + "cd\r\nef\r\n",
       {"first", pad(kBlock, 'q'), "ab"}},
      {"Ctrl-Z first in block two, after a CR LF: no extra line",
       head + pad(kBlock - 9, 'q') + "\r\n" + kCtrlZ + "after\r\n",
       {"first", pad(kBlock - 9, 'q')}},
      {"Ctrl-Z right after a CR that ends block one",
       head + pad(kBlock - 8, 'q') + "\r" + kCtrlZ + "\n",
       {"first", pad(kBlock - 8, 'q')}},
      {"Ctrl-Z right after a long line's piece",
       head + pad(2 * kBlock, 'q') + kCtrlZ + "\r\n",
       {"first", pad(2 * kBlock, 'q')}},
      {"Unix file: Ctrl-Z in block two, a CR after it",
       "first\n" + pad(kBlock, 'u') + "\nlast" + kCtrlZ + "\r\n",
       {"first", pad(kBlock, 'u'), "last"}},
      {"Unix file: LF ends block one",
       "first\n" + pad(kBlock - 7, 'u') + "\nlast",
       {"first", pad(kBlock - 7, 'u'), "last"}},
  };
  testing::ScopedTempDir dir;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    LineReader memory(c.bytes);
    EXPECT_EQ(ReadAll(memory), c.lines);
    testing::WriteFile(dir.File("f"), c.bytes);
    auto file = LineReader::Open(dir.File("f"), "F");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file), c.lines);
    EXPECT_EQ(ReadAllThroughPipe(c.bytes), c.lines);
  }
}

// The lines of every block of `reader`, read `block_size` bytes at a time,
// a long line's pieces put together. Checks that only the file's last line
// lacks a line end, that a line's bytes are its text and its line end, and
// that a piece of a long line is a block's worth with no line end in it.
std::vector<std::string> ReadAllInBlocks(LineReader& reader, std::size_t block_size) {
  reader.SetBlockSize(block_size);
  std::vector<std::string> lines;
  TextBlock block;
  bool unended = false;
  std::string pieces;  // of the long line being read
  bool in_long_line = false;
  while (reader.ReadBlock(block)) {
    EXPECT_EQ(block.continues_line(), in_long_line) << lines.size();
    if (block.open_end()) {
      EXPECT_GE(block.text().size(), block_size);
      EXPECT_EQ(block.text().find(block.unix_lines() ? '\n' : '\r'), std::string_view::npos);
      pieces.append(block.text());
      in_long_line = true;
      continue;
    }
    LineCursor cursor(block);
    TextLine line;
    bool first = true;
    while (cursor.Next(line)) {
      EXPECT_FALSE(unended) << "a line after one without a line end";
      if (first && in_long_line)
        lines.push_back(pieces + std::string(line.text));
      else
        lines.emplace_back(line.text);
      first = false;
      EXPECT_EQ(line.whole.substr(0, line.text.size()), line.text);
      const std::string_view end = line.whole.substr(line.text.size());
      EXPECT_TRUE(end == "" || end == "\r" || end == "\n" || end == "\r\n") << lines.size();
      unended = end.empty();
    }
    // The last piece of a long line that ended the file is empty.
    if (first && in_long_line) lines.push_back(pieces);
    pieces.clear();
    in_long_line = false;
  }
  EXPECT_FALSE(in_long_line);
  // The scanner makes the one empty line of an empty file.
  if (lines.empty()) lines.push_back("");
  return lines;
}

// Blocks from one byte up give the lines that ReadLine gives: lines and CR
// LF pairs split by every seam, Ctrl-Z at every place, cut lines.
TEST(LineReaderTest, BlocksOfEverySizeGiveTheSameLines) {
  std::vector<LineCase> cases = LineCases();
  const std::string long_line(600, 'w');
  cases.push_back({"long lines in a row",
                   long_line + "\r\n" + long_line + "\r\nend",
                   {long_line, long_line, "end"}});
  cases.push_back(
      {"Unix long line and Ctrl-Z", "a\n" + long_line + "\nb\x1a\n", {"a", long_line, "b"}});
  cases.push_back({"long last line without a line end", "a\r\n" + long_line, {"a", long_line}});
  cases.push_back({"long line, CR LF split", long_line + "\r\nb", {long_line, "b"}});
  cases.push_back({"CR CR LF", "a\r\r\nb\r", {"a", "", "b"}});
  testing::ScopedTempDir dir;
  for (const LineCase& c : cases) {
    for (const std::size_t block_size : {1, 2, 3, 5, 64, 255, 256, 257, 1000}) {
      SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block_size));
      LineReader memory(c.bytes);
      EXPECT_EQ(ReadAllInBlocks(memory, block_size), c.lines);
      testing::WriteFile(dir.File("f"), c.bytes);
      auto file = LineReader::Open(dir.File("f"), "F");
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(ReadAllInBlocks(*file, block_size), c.lines);
    }
  }
}

TEST(LineReaderTest, OpenRefusesMissingFileAndDirectory) {
  testing::ScopedTempDir dir;
  EXPECT_EQ(LineReader::Open(dir.File("none"), "NONE"), nullptr);
  EXPECT_EQ(LineReader::Open(dir.path(), "DIR"), nullptr);
}

TEST(LineReaderTest, ReadErrorIsReported) {
  // A descriptor open for writing only cannot be read.
  testing::ScopedTempDir dir;
  testing::WriteFile(dir.File("f"), "abc\n");
  LineReader reader(open(dir.File("f").c_str(), O_WRONLY), "CHEAT.DAT");
  std::string line;
  try {
    reader.ReadLine(line);
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "CHEAT.DAT: Bad file descriptor");
  }
}

}  // namespace
}  // namespace lineward
