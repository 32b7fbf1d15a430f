#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lineward {

// One line of a "-listclones" listing; views into the line.
struct ListClonesLine {
  std::string_view clone;   // text before the first blank, as written
  std::string_view parent;  // the word after the blanks that follow it
};

// The game name of a "-listfull" line, written into `name` (reusing its
// storage): the whole text before the first blank, lower-cased; empty when
// the line has no blank or begins with one.
void ListFullName(std::string_view line, std::string& name);

// The description of a "-listfull" line, whole: the line without its last
// character, taken after the first double quote (all of it when there is
// none); a view into `line`. The case method is not applied.
std::string_view ListFullDescription(std::string_view line);

// The clone and parent of a "-listclones" line; nullopt when the line has no
// blank or no parent after its blanks.
std::optional<ListClonesLine> ParseListClonesLine(std::string_view line);

}  // namespace lineward
