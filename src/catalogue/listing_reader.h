#pragma once

#include <cstddef>

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "platform/line_reader.h"

namespace lineward {

// Reads a "-listfull" listing (its first line is a heading) and appends
// every game whose name `catalogue` does not hold yet, its description's
// case set by SectionCase and FixCase. Throws FatalError("Unhandled case
// method.") for a FixCase other than 'L', 'M' or 'U' under SectionCase, and
// TooManyGames for a new game when `catalogue` holds `capacity` games.
void ReadListFull(LineReader& reader, Catalogue& catalogue, const Settings& settings,
                  std::size_t capacity);

// Reads a "-listclones" listing (its first line is a heading) and sets the
// clones' Neo Geo flags: TRUE for a clone of "neogeo", the parent's flag of
// the moment otherwise. Lines naming a game that is not held are skipped.
void ReadListClones(LineReader& reader, Catalogue& catalogue);

}  // namespace lineward
