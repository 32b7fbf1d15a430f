/*
 * Turns the command line into options: two required paths, then flag and value pairs in any order,
 * a repeated flag overwriting its earlier value.
 */
#include "mame_bench_options.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace lineward::bench {

MameBenchOptions ParseMameBenchOptions(const std::string& program, int argc, char** argv) {
  if (argc < 3)
    throw std::runtime_error("usage: " + program +
                             " LINEWARD DIR [--runs N] [--real-mame MAMEDIR]");
  MameBenchOptions options;
  // Made absolute because the benchmarks start it with DIR as the working directory.
  options.lineward = std::filesystem::absolute(argv[1]).string();
  options.dir = std::filesystem::absolute(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      // atoi gives 0 for a non-number, so "--runs x" means one run; Median needs at least one
      // time.
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--real-mame" && i + 1 < argc) {
      options.real_mame = argv[++i];
    } else {
      throw std::runtime_error("unknown argument " + arg);
    }
  }
  return options;
}

}  // namespace lineward::bench
