// Memory does not grow with the cheat database: the peak resident memory of
// a run on a 200 MB database is that of a run on a 10 MB one, and every
// line reaches the corrected file; nor with a line's length, which streams
// through whole at 100 MB. scripts/memory_check.sh does the same up
// to a gigabyte. And a catalogue that the system has no memory for ends the
// run with the too-many-games texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

// Writes a database of about `megabytes` MB: one section of correct cheat
// lines, streamed so that the test itself stays small. Returns its lines.
long WriteDatabase(const std::string& path, long megabytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  EXPECT_GE(fd, 0);
  std::string block = "; [ Pac-Man (Midway) ]\r\n";
  long lines = 1;
  long written = 0;
  const long target = megabytes << 20;
  for (long i = 0; written + static_cast<long>(block.size()) < target; ++i) {
    block += "pacman:0:4E0E:03:000:Infinite Lives " + std::to_string(i) + "\r\n";
    ++lines;
    if (block.size() >= (1 << 20)) {
      EXPECT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
      written += static_cast<long>(block.size());
      block.clear();
    }
  }
  EXPECT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
  ::close(fd);
  return lines;
}

long FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// What follows the copied lines: the games of the stand-in's listing that
// the database lacks.
const std::string kMissingGames =
    "\r\n"
    "; Missing games : \r\n"
    "; puckman   [ PUCK MAN (JAPAN SET 1) ]\r\n"
    "; mslug     [ METAL SLUG - SUPER VEHICLE-001 ]\r\n"
    "; neogeo    [ NEO-GEO ]\r\n"
    "; galaga    [ GALAGA (NAMCO REV. B) ]\r\n"
    "; kof98     [ THE KING OF FIGHTERS '98 - THE SLUGFEST ]\r\n"
    "; dkong     [ DONKEY KONG (US SET 1) ]\r\n";

// The last `size` bytes of the file `path`.
std::string Tail(const std::string& path, std::size_t size) {
  std::string bytes(size, '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const off_t end = ::lseek(fd, 0, SEEK_END);
  const ssize_t got = ::pread(fd, bytes.data(), size, end - static_cast<off_t>(size));
  ::close(fd);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

// The peak resident memory (KB) of a run on about `megabytes` MB, after checking
// that the corrected file holds every line, unchanged (every line is a
// correct cheat, so nothing is inserted), and then the missing-games list.
long PeakMemoryKb(long megabytes) {
  SCOPED_TRACE(std::to_string(megabytes) + " MB");
  RunTree tree("MaxCheatByGame=-1\n");
  const std::string cheat = tree.work() + "/cheat.dat", fixed = tree.work() + "/CHEAT.FIX";
  const long lines = WriteDatabase(cheat, megabytes);
  const ProgramOptions options = tree.LinewardMeasuringPeak();
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 0) << outcome.stderr_text;
  EXPECT_EQ(CountLines(fixed), lines + 8);
  EXPECT_EQ(FileSize(fixed), FileSize(cheat) + static_cast<long>(kMissingGames.size()));
  EXPECT_EQ(Tail(fixed, kMissingGames.size()), kMissingGames);
  std::filesystem::remove(cheat);
  std::filesystem::remove(fixed);
  return tree.PeakKb();
}

// Writes `parts` to `path` in turn, each `repeat` times.
struct Part {
  std::string text;
  long repeat = 1;
};
void WriteParts(const std::string& path, const std::vector<Part>& parts) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  for (const Part& part : parts)
    for (long i = 0; i < part.repeat; ++i)
      ASSERT_EQ(::write(fd, part.text.data(), part.text.size()),
                static_cast<ssize_t>(part.text.size()));
  ::close(fd);
}

// Whether the two files hold the same bytes, read a megabyte at a time.
bool SameBytes(const std::string& a, const std::string& b) {
  const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC),
            fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
  std::string x(1 << 20, '\0'), y(1 << 20, '\0');
  bool same = fa >= 0 && fb >= 0;
  while (same) {
    const ssize_t got_x = ::read(fa, x.data(), x.size()), got_y = ::read(fb, y.data(), y.size());
    same =
        got_x == got_y && x.compare(0, static_cast<std::size_t>(std::max<ssize_t>(got_x, 0)), y, 0,
                                    static_cast<std::size_t>(std::max<ssize_t>(got_y, 0))) == 0;
    if (got_x <= 0) break;
  }
  ::close(fa);
  ::close(fb);
  return same;
}

// The peak resident memory (KB) of a run on a database of a 100 MB comment
// line and a 100 MB cheat line, after checking that the corrected file
// holds both byte for byte (the cheat line behind the message of its long
// description), with `line_end` ending every line.
long LongLinesPeakMemoryKb(const std::string& line_end) {
  SCOPED_TRACE(line_end == "\n" ? "LF" : "CR LF");
  RunTree tree("MaxCheatByGame=-1\n");
  const std::string cheat = tree.work() + "/cheat.dat", fixed = tree.work() + "/CHEAT.FIX";
  const std::string expected = tree.root() + "/expected";
  const std::string megabyte(1 << 20, 'x');
  const long kMegabytes = 100;
  const std::string header = "; [ Pac-Man (Midway) ]" + line_end;
  const std::string cheat_start = "pacman:0:4E0E:03:000:";
  WriteParts(cheat, {{header},
                     {"; "},
                     {megabyte, kMegabytes},
                     {line_end},
                     {cheat_start},
                     {megabyte, kMegabytes},
                     {line_end + "pacman:0:4E0F:03:000:Invincibility" + line_end}});
  std::string missing = kMissingGames;
  if (line_end == "\n") missing = std::regex_replace(missing, std::regex("\r\n"), "\n");
  WriteParts(expected, {{header},
                        {"; "},
                        {megabyte, kMegabytes},
                        {line_end},
                        {"Description : Long name (+" + std::to_string((kMegabytes << 20) - 29) +
                         ") / #FIXME# " + cheat_start},
                        {megabyte, kMegabytes},
                        {line_end + "pacman:0:4E0F:03:000:Invincibility" + line_end + missing}});
  const ProgramOptions options = tree.LinewardMeasuringPeak();
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 0) << outcome.stderr_text;
  EXPECT_NE(outcome.stdout_text.find("Errors found   : 1\n"), std::string::npos)
      << outcome.stdout_text;
  EXPECT_EQ(FileSize(fixed), FileSize(expected));
  EXPECT_TRUE(SameBytes(fixed, expected)) << "the corrected file differs";
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
  std::filesystem::remove(cheat);
  std::filesystem::remove(fixed);
  std::filesystem::remove(expected);
  return tree.PeakKb();
}

TEST(MemoryTest, LinesOfHundredMegabytesStreamWhole) {
  const long small_kb = PeakMemoryKb(10);
  for (const std::string line_end : {"\r\n", "\n"}) {
    const long long_kb = LongLinesPeakMemoryKb(line_end);
    std::cout << "peak resident memory: 10 MB database " << small_kb << " KB, two lines of 100 MB "
              << long_kb << " KB\n";
    EXPECT_LT(long_kb - small_kb, 8192) << "more than 8 MB more for lines of 100 MB";
  }
}

TEST(MemoryTest, PeakMemoryDoesNotGrowWithTheDatabase) {
  const long small_kb = PeakMemoryKb(10);
  const long large_kb = PeakMemoryKb(200);
  RecordProperty("peak_kb_10mb", std::to_string(small_kb));
  RecordProperty("peak_kb_200mb", std::to_string(large_kb));
  std::cout << "peak resident memory: 10 MB database " << small_kb << " KB, 200 MB database "
            << large_kb << " KB\n";
  EXPECT_LT(large_kb - small_kb, 4096) << "more than 4 MB more for 20 times the data";
}

// More games than the memory that a limit on the address space leaves: the
// texts of a catalogue that cannot hold them, "Not enough memory." and
// nothing in TEMP. No LINEWARD_MAXGAMES is set: the catalogue has no bound of its
// own, and only the refused allocation stops it.
TEST(MemoryTest, RefusedMemoryForTheCatalogueShowsTheTooManyGamesTexts) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
#endif
#endif
  RunTree tree("MAMEExe=huge\n");
  // 1.5 million games, about 150 MB of catalogue.
  tree.AddMame("huge",
               "#!/bin/sh\n"
               "case \"$1\" in\n"
               "-listfull) awk 'BEGIN { print \"Name: Description:\"\n"
               "  for (i = 0; i < 1500000; i++) printf \"g%07d \\\"Game %d\\\"\\n\", i, i }' ;;\n"
               "-listclones) echo 'Name: Clone of:' ;;\n"
               "esac\n");
  WriteFile(tree.work() + "/cheat.dat", CheatFile(2));
  ProgramOptions options = tree.Lineward();
  options.address_space_limit = 64L << 20;
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 1);
  EXPECT_EQ(outcome.stdout_text,
            "\nRetrieving MAME's informations : Sorry. Could not handle so many games.\n"
            "This program could not handle more than about 3100 games.\n\n"
            "\nError : Not enough memory.\n\n");
  EXPECT_TRUE(std::regex_match(outcome.stderr_text,
                               std::regex("lineward: the system refused memory for the catalogue "
                                          "after [0-9]+ games, with no bound set "
                                          "\\(LINEWARD_MAXGAMES=N sets one\\)\n"
                                          "lineward: CHEAT.FIX is as it was\n")))
      << outcome.stderr_text;
  EXPECT_TRUE(tree.TempFiles().empty());
  EXPECT_EQ(DirectoryNames(tree.work()), std::vector<std::string>{"cheat.dat"});
}

}  // namespace
}  // namespace lineward::testing
