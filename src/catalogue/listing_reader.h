#pragma once

#include <cstddef>
#include <string>

#include "catalogue/catalogue.h"
#include "config/settings.h"
#include "platform/line_reader.h"
#include "platform/output_stream.h"

namespace lineward {

// Sets the case of `description` by SectionCase and FixCase: 'L' lower,
// 'U' upper, 'M' as written; upper case when SectionCase is off. Throws
// FatalError("Unhandled case method.") for another FixCase under SectionCase.
void ApplyCaseMethod(std::string& description, const Settings& settings);

// A new entry when `catalogue` holds fewer than `capacity` games. Otherwise
// writes the capacity texts on `screen` and throws
// FatalError("Not enough memory.").
GameEntry NewGameEntry(const Catalogue& catalogue, std::size_t capacity, OutputStream& screen);

// Reads a "-listfull" listing (its first line is a heading) and appends
// every game whose name `catalogue` does not hold yet.
void ReadListFull(LineReader& reader, Catalogue& catalogue, const Settings& settings,
                  std::size_t capacity, OutputStream& screen);

// Reads a "-listclones" listing (its first line is a heading) and sets the
// clones' Neo Geo flags: TRUE for a clone of "neogeo", the parent's flag of
// the moment otherwise. Lines naming a game that is not held are skipped.
void ReadListClones(LineReader& reader, Catalogue& catalogue);

}  // namespace lineward
