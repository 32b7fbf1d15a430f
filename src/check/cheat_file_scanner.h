#pragma once

#include <cstddef>

#include "catalogue/catalogue.h"
#include "check/report.h"
#include "config/settings.h"
#include "platform/line_reader.h"
#include "util/run_counters.h"
#include "util/statistics_view.h"

namespace lineward {

// How the scan divides its work; the result is the same whatever they are.
struct ScanOptions {
  // The threads that check lines, the calling one included: 1 checks on
  // the calling thread alone.
  std::size_t threads = 1;
  // The most bytes read at a time; 0 for LineReader::kBlockSize. Tests use
  // small blocks to put the seams between blocks everywhere.
  std::size_t block_size = 0;
};

// Checks every line of `cheatFile` and hands it to `report` with what was
// found about it, refreshing `statistics` before every line and bringing it
// up to date before every read; FatalError("Unexpected game.") if fatal.
void ScanCheatFile(LineReader& cheatFile, Report& report, const Configuration& config,
                   Catalogue& catalogue, RunCounters& counters, StatisticsView& statistics,
                   const ScanOptions& options = {});

}  // namespace lineward
