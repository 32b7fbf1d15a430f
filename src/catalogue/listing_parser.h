#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/name_index.h"

namespace lineward {

// One line of a "-listfull" listing; views into the line.
struct ListFullLine {
  // The text before the first blank; empty when the line has no blank or
  // begins with one.
  std::string_view name;
  // The line without its last character, taken after the first double
  // quote (all of it when there is none).
  std::string_view description;
};

// One line of a "-listclones" listing; views into the line.
struct ListClonesLine {
  std::string_view clone;   // text before the first blank, as written
  std::string_view parent;  // the word after the blanks that follow it
};

// The name and description of a "-listfull" line.
ListFullLine ParseListFullLine(std::string_view line);

// The catalogue's name for a game listed as `name`: cut to 8 characters and
// lower-cased.
PackedName GameName(std::string_view name);

// The catalogue's description for a game described as `description`: cut
// to 60 characters; a view into `description`. The case method is not
// applied.
std::string_view GameDescriptionText(std::string_view description);

// The clone and parent of a "-listclones" line; nullopt when the line has no
// blank or no parent after its blanks.
std::optional<ListClonesLine> ParseListClonesLine(std::string_view line);

}  // namespace lineward
