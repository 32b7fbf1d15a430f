/*
 * Walks the catalogue once, counting and reporting the games that IsWanted accepts, and clears it
 * only when the walk is over.
 */
#include "check/missing_games_report.h"

#include <cstdint>

namespace lineward {

void ReportMissingGames(Catalogue& catalogue, const Settings& settings, Report& report,
                        RunCounters& counters) {
  int64_t wanted = 0;
  catalogue.ForEach([&](const GameEntry& entry) {
    if (!IsWanted(entry.isNeoGeo, settings)) return;
    ++wanted;
    report.MissingGame(entry);
  });
  counters.missingGames = wanted;
  if (wanted > 0) catalogue.Clear();
}

}  // namespace lineward
