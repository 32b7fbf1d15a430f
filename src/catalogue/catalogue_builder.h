#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_progress.h"
#include "catalogue/too_many_games.h"
#include "config/settings.h"

namespace lineward {

// What the catalogue phase takes from the environment, read in one place.
struct CatalogueEnvironment {
  std::optional<std::string> maxGames;  // LINEWARD_MAXGAMES: a bound on the games
};

// LINEWARD_MAXGAMES of this process.
CatalogueEnvironment ReadCatalogueEnvironment();

// The bound that `maxGames` sets: none when unset or empty (the catalogue
// has no bound of its own), otherwise its value, which must be decimal
// digits only and 1 to 2,147,483,647; throws FatalError("LINEWARD_MAXGAMES
// must be a positive integer.") for anything else.
std::optional<std::size_t> GameCapacity(const std::optional<std::string>& maxGames);

// Fills `catalogue` from the "-listfull" and then the "-listclones" listing
// of every executable of `exeList` (in the directory `settings.mamePath`,
// descriptions in the case that `settings` gives), telling `progress` how
// far it got. Every query starts at once, when the phase begins, each into a
// pipe of its own; the listings are read, and each failure is reported, in
// the order above. Whichever way the phase ends, every query's process
// group is ended, so that nothing MAME started is left running.
// Throws FatalError for a bad bound, when MAME cannot be run or fails or
// gives no game, and for a bad case method; TooManyGames when the listings
// name more games than the bound, or than the system has memory for.
void BuildCatalogue(Catalogue& catalogue, const std::vector<ExeEntry>& exeList,
                    const Settings& settings, CatalogueProgress& progress,
                    const CatalogueEnvironment& environment);

}  // namespace lineward
