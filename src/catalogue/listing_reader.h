#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "platform/line_reader.h"

namespace lineward {

// The parent that marks the Neo Geo games.
inline constexpr std::string_view kNeoGeoParent = "neogeo";

// Reads a "-listfull" listing (its first line is a heading) and appends
// every game whose name `catalogue` does not hold yet, its description's
// case set by SectionCase and FixCase. Throws FatalError("Unhandled case
// method.") for a FixCase other than 'L', 'M' or 'U' under SectionCase, and
// TooManyGames for a new game when `catalogue` holds `capacity` games.
void ReadListFull(LineReader& reader, Catalogue& catalogue, const Settings& settings,
                  std::size_t capacity);

// One game of a "-listfull" listing (or of a game list file, in that
// pass): appends the game `name` (lower case) with `description` (its case
// set) as ReadListFull does, unless `catalogue` holds the name already.
// `buffer` holds the description while it is made. Throws as ReadListFull
// does.
void TakeListFullGame(Catalogue& catalogue, std::string_view name, std::string_view description,
                      const Settings& settings, std::size_t capacity, std::string& buffer);

// One line of a "-listclones" listing: `clone` is a Neo Geo game when
// `parent` is "neogeo", otherwise it takes `parent`'s flag of the moment;
// nothing changes when the catalogue holds neither.
void TakeClonesLine(Catalogue& catalogue, std::string_view clone, std::string_view parent);

// Reads a "-listclones" listing (its first line is a heading) and sets the
// clones' Neo Geo flags: TRUE for a clone of "neogeo", the parent's flag of
// the moment otherwise. Lines naming a game that is not held are skipped.
void ReadListClones(LineReader& reader, Catalogue& catalogue);

}  // namespace lineward
