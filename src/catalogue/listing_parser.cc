#include "catalogue/listing_parser.h"

#include "util/text.h"

namespace lineward {

void ListFullName(std::string_view line, std::string& name) {
  const std::size_t blank = line.find(' ');
  name.assign(line.substr(0, blank == std::string_view::npos ? 0 : blank));
  LowerCase(name);
}

std::string_view ListFullDescription(std::string_view line) {
  if (!line.empty()) line.remove_suffix(1);
  const std::size_t quote = line.find('"');
  if (quote != std::string_view::npos) line.remove_prefix(quote + 1);
  return line;
}

std::optional<ListClonesLine> ParseListClonesLine(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::size_t parent_start = line.find_first_not_of(' ', blank);
  if (parent_start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(parent_start);
  return ListClonesLine{line.substr(0, blank), rest.substr(0, rest.find(' '))};
}

}  // namespace lineward
