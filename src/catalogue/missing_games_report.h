#pragma once

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "platform/output_stream.h"
#include "util/run_counters.h"

namespace lineward {

// Sets `counters.missingGames` to the number of wanted games left in
// `catalogue` and, when there are any, appends their list to `fixFile` and
// empties the catalogue. Leaves the catalogue as it is when none is wanted.
void ReportMissingGames(Catalogue& catalogue, const Settings& settings, TextWriter& fixFile,
                        RunCounters& counters);

}  // namespace lineward
