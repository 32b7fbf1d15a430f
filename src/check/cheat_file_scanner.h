#pragma once

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "platform/line_reader.h"
#include "platform/output_stream.h"
#include "util/run_counters.h"
#include "util/statistics_view.h"

namespace lineward {

// Copies `cheatFile` into `fixFile` with its diagnostics; FatalError("Unexpected game.") if fatal.
void ScanCheatFile(LineReader& cheatFile, TextWriter& fixFile, const Configuration& config,
                   Catalogue& catalogue, RunCounters& counters, StatisticsView& statistics);

}  // namespace lineward
