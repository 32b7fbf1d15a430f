#include "catalogue/listing_parser.h"

#include <algorithm>

#include "util/text.h"

namespace lineward {

namespace {
constexpr std::size_t kDescriptionCapacity = 60;
}  // namespace

ListFullLine ParseListFullLine(std::string_view line) {
  ListFullLine pieces;
  const std::size_t blank = line.find(' ');
  if (blank != std::string_view::npos) pieces.name = line.substr(0, blank);
  if (!line.empty()) line.remove_suffix(1);
  const std::size_t quote = line.find('"');
  if (quote != std::string_view::npos) line.remove_prefix(quote + 1);
  pieces.description = line;
  return pieces;
}

PackedName GameName(std::string_view name) {
  PackedName packed;
  for (const char c : name.substr(0, PackedName::kMaxSize)) packed.Append(ToLower(c));
  return packed;
}

std::string_view GameDescriptionText(std::string_view description) {
  return description.substr(0, kDescriptionCapacity);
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
