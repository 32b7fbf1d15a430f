// Writes the benchmark's data into a directory, for a run by hand or under
// a profiler:
//
//   make_bench_data DIR [MEGABYTES] [GAMES]
//
// DIR/mame/ holds the stand-in MAME and its listings (GAMES machines,
// 45,000 by default), DIR/lineward.ini the configuration, DIR/cheat.dat a
// cheat database of MEGABYTES (100 by default) and DIR/empty.dat an empty
// one. Check with, in DIR:
//
//   LINEWARD_INI=lineward.ini lineward cheat.dat

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_data.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: make_bench_data DIR [MEGABYTES] [GAMES]\n");
    return 2;
  }
  try {
    namespace fs = std::filesystem;
    const fs::path dir = fs::absolute(argv[1]);
    const unsigned long long megabytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100;
    const std::size_t game_count = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 45000;
    fs::create_directories(dir / "mame");
    const auto games = lineward::bench::MakeGames(game_count);
    lineward::bench::WriteStandInMame((dir / "mame").string(), games);
    lineward::bench::WriteConfiguration((dir / "lineward.ini").string(), (dir / "mame").string());
    lineward::bench::WriteCheatDatabase((dir / "cheat.dat").string(), games, megabytes << 20);
    std::ofstream empty(dir / "empty.dat", std::ios::binary);
    std::printf("%s: %zu games, cheat.dat of %llu MB\n", dir.c_str(), games.size(), megabytes);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_bench_data: %s\n", error.what());
    return 1;
  }
}
