#pragma once

#include <cstdint>

namespace lineward {

// The eight counters of a run, in display order. 64-bit, so that a database
// of any size counts correctly.
struct RunCounters {
  int64_t gamesFound = 0;
  int64_t correctCheats = 0;
  int64_t ignoredCheats = 0;
  int64_t totalCheats = 0;
  int64_t errorsFound = 0;
  int64_t unwantedGames = 0;
  int64_t badGameNames = 0;
  int64_t missingGames = 0;

  bool operator==(const RunCounters&) const = default;
};

}  // namespace lineward
