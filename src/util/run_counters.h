#pragma once

#include <cstdint>

namespace lineward {

// The eight counters of a run, in display order. 32-bit, so that a large
// database counts correctly.
struct RunCounters {
  int32_t gamesFound = 0;
  int32_t correctCheats = 0;
  int32_t ignoredCheats = 0;
  int32_t totalCheats = 0;
  int32_t errorsFound = 0;
  int32_t unwantedGames = 0;
  int32_t badGameNames = 0;
  int32_t missingGames = 0;
};

}  // namespace lineward
