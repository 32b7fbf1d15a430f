/*
 * Cuts single listing lines into views without copying, so the pieces last only as long as the
 * line's bytes; GameName alone makes a copy.
 */
#include "catalogue/listing_parser.h"

#include "util/text.h"

namespace lineward {

ListFullLine ParseListFullLine(std::string_view line) {
  ListFullLine pieces;
  const std::size_t blank = line.find(' ');
  if (blank != std::string_view::npos) pieces.name = line.substr(0, blank);
  // Dropped before the search, so a quote ending the line never counts as the opening one: `pacman
  // "Pac-Man"` gives Pac-Man.
  if (!line.empty()) line.remove_suffix(1);
  const std::size_t quote = line.find('"');
  if (quote != std::string_view::npos) line.remove_prefix(quote + 1);
  pieces.description = line;
  return pieces;
}

void GameName(std::string_view listed, std::string& name) {
  name.assign(listed);
  LowerCase(name);
}

std::optional<ListClonesLine> ParseListClonesLine(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::size_t parent_start = line.find_first_not_of(' ', blank);
  if (parent_start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(parent_start);
  // Without a further blank, find gives npos and substr takes all of `rest`.
  return ListClonesLine{line.substr(0, blank), rest.substr(0, rest.find(' '))};
}

}  // namespace lineward
