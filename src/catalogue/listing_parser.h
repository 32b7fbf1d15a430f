#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/name_index.h"

namespace lineward {

// One line of a "-listclones" listing; views into the line.
struct ListClonesLine {
  std::string_view clone;   // text before the first blank, as written
  std::string_view parent;  // the word after the blanks that follow it
};

// A game's name as the catalogue holds it: `written` cut to 8 characters
// and lower-cased.
PackedName CatalogueName(std::string_view written);

// A description as the catalogue holds it, before its case is set: cut to
// 60 characters; a view into `description`.
std::string_view CatalogueDescription(std::string_view description);

// The game name of a "-listfull" line: the text before the first blank, cut
// to 8 characters and lower-cased; empty when the line has no blank or
// begins with one.
PackedName ListFullName(std::string_view line);

// The description of a "-listfull" line: the line without its last
// character, taken after the first double quote (all of it when there is
// none), cut to 60 characters; a view into `line`. The case method is not
// applied.
std::string_view ListFullDescription(std::string_view line);

// The clone and parent of a "-listclones" line; nullopt when the line has no
// blank or no parent after its blanks.
std::optional<ListClonesLine> ParseListClonesLine(std::string_view line);

}  // namespace lineward
