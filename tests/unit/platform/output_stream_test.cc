/*
 * Exercises TextWriter and Console over real descriptors and over strings in memory. The tests
 * write pieces, end or flush the output, then compare everything that arrived with a copy built
 * alongside. Since output to a descriptor may be held back, file contents are compared only after
 * Close or Flush has returned.
 */
#include "platform/output_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_support.h"
#include "util/io_failure.h"

namespace lineward {
namespace {

// A corrected database written to a new file `path`.
std::unique_ptr<TextWriter> NewTextFile(const std::string& path) {
  // O_EXCL makes the open fail when the path exists, so each call needs a name not yet used in its
  // directory.
  return std::make_unique<TextWriter>(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600), path,
                                      OutputStream::LineEnd::kCrLf, true);
}

TEST(OutputStreamTest, TextWriterEndsLinesWithCrLf) {
  testing::ScopedTempDir dir;
  auto file = NewTextFile(dir.File("OUT.DAT"));
  file->Write("a");
  file->WriteLineEnd();
  file->Write('b');
  file->WriteLineEnd();
  file->Close();
  EXPECT_EQ(testing::ReadFile(dir.File("OUT.DAT")), "a\r\nb\r\n");
}

TEST(OutputStreamTest, LineEndSetBeforeTheFirstLine) {
  std::string text;
  TextWriter file(&text);
  // Set before anything is written, so that no line gets a different ending.
  file.SetLineEnd(OutputStream::LineEnd::kLf);
  file.Write("a");
  file.WriteLineEnd();
  file.WriteLineEnd();
  // Text written to a string is there at once, without a Close.
  EXPECT_EQ(text, "a\n\n");
}

TEST(OutputStreamTest, LargeWritesKeepEveryByteInOrder) {
  testing::ScopedTempDir dir;
  auto file = NewTextFile(dir.File("BIG"));
  std::string expected;
  // Piece lengths vary with i % 13, so the pieces do not line up with the buffer's end in a
  // regular way.
  for (int i = 0; i < 200000; ++i) {
    const std::string piece = std::to_string(i) + std::string(i % 13, '.');
    file->Write(piece);
    expected += piece;
  }
  const std::string huge(1 << 20, 'h');  // larger than the buffer
  file->Write(huge);
  expected += huge;
  file->Close();
  EXPECT_EQ(testing::ReadFile(dir.File("BIG")), expected);
}

TEST(OutputStreamTest, WriteFailureNamesTheFile) {
  auto file = std::make_unique<TextWriter>(open("/dev/full", O_WRONLY), "CHEAT.FIX",
                                           OutputStream::LineEnd::kCrLf, true);
  // This Write stands outside the try: one byte is only buffered, and /dev/full refuses it when
  // Close writes it out.
  file->Write("x");
  try {
    file->Close();
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "CHEAT.FIX: No space left on device");
  }
}

// A report into a file is written behind the caller, but a Flush still
// returns only once every byte is in the file: what the program writes on
// standard error next must come after it.
TEST(OutputStreamTest, ConsoleWrittenBehindHoldsEverythingAfterFlush) {
  testing::ScopedTempDir dir;
  const std::string path = dir.File("report.txt");
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  Console console(fd, "standard output", false);
  console.WriteBehindIntoAFile();
  std::string expected;
  // Later rounds append to the same file, which shows that writing goes on after a Flush: expected
  // holds 100000, 200000, then 300000 lines.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100000; ++i) {
      const std::string line = "cheat.dat:" + std::to_string(i) + ": Data : Not hexa\n";
      console.Write(line);
      expected += line;
    }
    console.Flush();
    // The size is taken straight after Flush, before the slower read of the file could give late
    // bytes time to arrive.
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), expected.size()) << "round " << round;
    EXPECT_EQ(testing::ReadFile(path), expected) << "round " << round;
  }
  close(fd);
}

TEST(OutputStreamTest, MemoryConsoleUsesLf) {
  std::string screen;
  Console console(&screen, false);
  console.Write("a");
  console.WriteLineEnd();
  EXPECT_EQ(screen, "a\n");
  EXPECT_FALSE(console.is_terminal());
}

}  // namespace
}  // namespace lineward
