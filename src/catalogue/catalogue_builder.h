#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/too_many_games.h"
#include "config/settings.h"
#include "platform/output_stream.h"

namespace lineward {

// The catalogue holds at most this many games unless LINEWARD_MAXGAMES says
// otherwise.
inline constexpr std::size_t kDefaultGameCapacity = 3276;

// What the catalogue phase takes from the environment, read in one place.
struct CatalogueEnvironment {
  std::optional<std::string> temp;      // TEMP: the swap files' directory
  std::optional<std::string> maxGames;  // LINEWARD_MAXGAMES: the capacity
};

// TEMP and LINEWARD_MAXGAMES of this process.
CatalogueEnvironment ReadCatalogueEnvironment();

// The capacity that `maxGames` gives: kDefaultGameCapacity when unset or
// empty, otherwise its value, which must be decimal digits only and 1 to
// 2,147,483,647; throws FatalError("LINEWARD_MAXGAMES must be a positive
// integer.") for anything else.
std::size_t GameCapacity(const std::optional<std::string>& maxGames);

// Fills `catalogue` from the "-listfull" and then the "-listclones" listing
// of every executable of `exeList` (in the directory `settings.mamePath`,
// descriptions in the case that `settings` gives), writing its progress on
// `screen`.
// Throws FatalError for a bad capacity, when MAME cannot be run or gives no
// game and for a bad case method; TooManyGames when the listings name more
// games than the capacity.
void BuildCatalogue(Catalogue& catalogue, const std::vector<ExeEntry>& exeList,
                    const Settings& settings, Console& screen,
                    const CatalogueEnvironment& environment);

}  // namespace lineward
