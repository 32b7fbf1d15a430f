#pragma once

#include "catalogue/catalogue.h"
#include "check/report.h"
#include "config/settings.h"
#include "util/run_counters.h"

namespace lineward {

// `ReportMissingGames`: sets `counters.missingGames` to the number of wanted
// games left in `catalogue`, hands each of them to `report` in catalogue
// order and, when there are any, empties the catalogue. Leaves the
// catalogue as it is when none is wanted.
void ReportMissingGames(Catalogue& catalogue, const Settings& settings, Report& report,
                        RunCounters& counters);

}  // namespace lineward
