#pragma once

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "platform/line_reader.h"
#include "platform/output_stream.h"
#include "util/run_counters.h"
#include "util/statistics_view.h"

namespace lineward {

// Reads `cheatFile` to its end and copies every line into `fixFile`, with
// the diagnostics ahead of or above it: the field messages and the tag on a
// faulty cheat line, the too-much, bad-name and unwanted lines on lines of
// their own. Removes each section's game from `catalogue` (the first removal
// releases `config.exeList`), keeps every counter but `missingGames`, and
// refreshes `statistics` before every line and once at the end. Throws
// FatalError("Unexpected game.") for a section whose game the catalogue does
// not hold when SectionMatch is off.
void ScanCheatFile(LineReader& cheatFile, TextWriter& fixFile, Configuration& config,
                   Catalogue& catalogue, RunCounters& counters, StatisticsView& statistics);

}  // namespace lineward
