#include "catalogue/listing_parser.h"

#include "util/text.h"

namespace lineward {

namespace {
constexpr std::size_t kDescriptionCapacity = 60;
}  // namespace

PackedName CatalogueName(std::string_view written) {
  PackedName name;
  for (const char c : written.substr(0, PackedName::kMaxSize)) name.Append(ToLower(c));
  return name;
}

std::string_view CatalogueDescription(std::string_view description) {
  return description.substr(0, kDescriptionCapacity);
}

PackedName ListFullName(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return PackedName();
  return CatalogueName(line.substr(0, blank));
}

std::string_view ListFullDescription(std::string_view line) {
  if (!line.empty()) line.remove_suffix(1);
  const std::size_t quote = line.find('"');
  if (quote != std::string_view::npos) line.remove_prefix(quote + 1);
  return CatalogueDescription(line);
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
