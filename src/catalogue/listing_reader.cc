#include "catalogue/listing_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/listing_parser.h"
#include "catalogue/too_many_games.h"
#include "config/case_method.h"

namespace lineward {

namespace {

// The marker parent of the Neo Geo games.
constexpr std::string_view kNeoGeoParent = "neogeo";

// Reads and drops the heading, then hands every further line to `take`.
template <class Take>
void ReadBody(LineReader& reader, Take take) {
  std::string line;
  reader.ReadLine(line);
  while (!reader.AtEnd()) {
    reader.ReadLine(line);
    take(std::string_view(line));
  }
}

}  // namespace

void ReadListFull(LineReader& reader, Catalogue& catalogue, const Settings& settings,
                  std::size_t capacity) {
  std::string name, description;  // one buffer each for every line
  ReadBody(reader, [&](std::string_view line) {
    ListFullName(line, name);
    // The first listing that names a game wins, across executables too:
    // the description is made for a new name only, and a full catalogue
    // still takes a name it holds, as no new game.
    catalogue.Insert(name, [&]() -> std::string_view {
      if (catalogue.size() >= capacity) throw TooManyGames(catalogue.size() + 1, capacity);
      description.assign(ListFullDescription(line));
      ApplyCaseMethod(description, settings);
      return description;
    });
  });
}

void ReadListClones(LineReader& reader, Catalogue& catalogue) {
  ReadBody(reader, [&](std::string_view line) {
    const std::optional<ListClonesLine> clones = ParseListClonesLine(line);
    if (!clones) return;
    if (clones->parent == kNeoGeoParent) {
      catalogue.SetNeoGeo(clones->clone, true);
      return;
    }
    // The parent's flag as it stands now: a parent flagged by a later line
    // does not reach this clone.
    const GameEntry* parent = catalogue.FindGame(clones->parent);
    if (parent != nullptr) catalogue.SetNeoGeo(clones->clone, parent->isNeoGeo);
  });
}

}  // namespace lineward
