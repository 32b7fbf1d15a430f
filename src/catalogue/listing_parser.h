#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lineward {

// One line of a "-listfull" listing; views into the line.
struct ListFullLine {
  // The whole text before the first blank; empty when the line has no
  // blank or begins with one.
  std::string_view name;
  // The description, whole: the line without its last character, taken
  // after the first double quote (all of it when there is none).
  std::string_view description;
};

// One line of a "-listclones" listing; views into the line.
struct ListClonesLine {
  std::string_view clone;   // text before the first blank, as written
  std::string_view parent;  // the word after the blanks that follow it
};

// The name and description of a "-listfull" line.
ListFullLine ParseListFullLine(std::string_view line);

// The catalogue's name for a game listed as `listed`, written into `name`
// (reusing its storage): `listed` whole, lower-cased.
void GameName(std::string_view listed, std::string& name);

// The clone and parent of a "-listclones" line; nullopt when the line has no
// blank or no parent after its blanks.
std::optional<ListClonesLine> ParseListClonesLine(std::string_view line);

}  // namespace lineward
