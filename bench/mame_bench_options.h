#pragma once

#include <filesystem>
#include <string>

namespace lineward::bench {

// The command line of a benchmark of the catalogue phase:
//   PROGRAM LINEWARD DIR [--runs N] [--real-mame MAMEDIR]
struct MameBenchOptions {
  std::string lineward;
  std::filesystem::path dir;
  int runs = 5;
  std::string real_mame;  // the directory of an installed MAME, or empty
};

// Throws std::runtime_error with the usage of `program` when the words are off.
MameBenchOptions ParseMameBenchOptions(const std::string& program, int argc, char** argv);

}  // namespace lineward::bench
