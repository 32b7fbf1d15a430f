// A game list file streams: the peak resident memory of a run with a
// 300 MB -listxml is that of a run with a 2 MB one of the same games.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace lineward::testing {
namespace {

constexpr int kGames = 20000;

// Writes a -listxml of `kGames` machines, each with `roms` ROM lines as
// MAME writes them, streamed so that the test itself stays small.
void WriteListXml(const std::string& path, int roms) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  std::string block =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE mame [\n<!ELEMENT mame (machine+)>\n]>\n\n"
      "<mame build=\"0.251 (generated)\" debug=\"no\" mameconfig=\"10\">\n";
  const auto flush = [&](bool always) {
    if (!always && block.size() < (1 << 20)) return;
    EXPECT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    block.clear();
  };
  for (int game = 0; game < kGames; ++game) {
    const std::string name = "g" + std::to_string(game);
    block += "\t<machine name=\"" + name + "\" sourcefile=\"gen/gen.cpp\"" +
             (game % 3 == 2 ? " cloneof=\"g" + std::to_string(game - 1) + "\"" : "") +
             ">\n\t\t<description>Game &amp; " + name + "</description>\n";
    for (int rom = 0; rom < roms; ++rom) {
      block +=
          "\t\t<rom name=\"" + name + "." + std::to_string(rom) +
          "\" size=\"2048\" crc=\"8e68533e\" sha1=\"a257c556d31691068ed5c991f1fb2b51da4826db\" "
          "region=\"maincpu\" offset=\"0\"/>\n";
    }
    block += "\t</machine>\n";
    flush(false);
  }
  block += "</mame>\n";
  flush(true);
  ::close(fd);
}

// The peak resident memory (KB) of a run with the list of `roms` ROMs a
// game, after checking that it found every game.
long PeakMemoryKb(int roms, long expected_megabytes) {
  SCOPED_TRACE(std::to_string(roms) + " ROMs a game");
  RunTree tree("MAMEExe=mame.xml\nMaxCheatByGame=-1\n");
  const std::string list = tree.mame() + "/mame.xml";
  WriteListXml(list, roms);
  EXPECT_GE(static_cast<long>(std::filesystem::file_size(list)), expected_megabytes * 1000000);
  WriteFile(tree.work() + "/cheat.dat", "");
  const ProgramOptions options = tree.LinewardMeasuringPeak();
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 0) << outcome.stderr_text;
  EXPECT_NE(outcome.stdout_text.find("Found " + std::to_string(kGames) + " games."),
            std::string::npos)
      << outcome.stdout_text;
  std::filesystem::remove(list);
  return tree.PeakKb();
}

TEST(GameListMemoryTest, PeakMemoryDoesNotGrowWithTheFile) {
  const long small_kb = PeakMemoryKb(0, 1);
  const long large_kb = PeakMemoryKb(120, 300);
  RecordProperty("peak_kb_small_list", std::to_string(small_kb));
  RecordProperty("peak_kb_300mb_list", std::to_string(large_kb));
  std::cout << "peak resident memory: 2 MB list " << small_kb << " KB, 300 MB list " << large_kb
            << " KB\n";
  EXPECT_LT(large_kb - small_kb, 4096) << "more than 4 MB more for 150 times the file";
}

}  // namespace
}  // namespace lineward::testing
