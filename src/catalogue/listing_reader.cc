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

void TakeListFullGame(Catalogue& catalogue, std::string_view name, std::string_view description,
                      const Settings& settings, std::size_t capacity, std::string& buffer) {
  // The first listing that names a game wins, across executables too: the
  // description is made for a new name only, and a full catalogue still
  // takes a name it holds, as no new game.
  catalogue.Insert(name, [&]() -> std::string_view {
    if (catalogue.size() >= capacity) throw TooManyGames(catalogue.size() + 1, capacity);
    buffer.assign(description);
    ApplyCaseMethod(buffer, settings);
    return buffer;
  });
}

void TakeClonesLine(Catalogue& catalogue, std::string_view clone, std::string_view parent) {
  if (parent == kNeoGeoParent) {
    catalogue.SetNeoGeo(clone, true);
    return;
  }
  // The parent's flag as it stands now: a parent flagged by a later line
  // does not reach this clone.
  const GameEntry* entry = catalogue.FindGame(parent);
  if (entry != nullptr) catalogue.SetNeoGeo(clone, entry->isNeoGeo);
}

void ReadListFull(LineReader& reader, Catalogue& catalogue, const Settings& settings,
                  std::size_t capacity) {
  std::string name, description;  // one buffer each for every line
  ReadBody(reader, [&](std::string_view line) {
    ListFullName(line, name);
    TakeListFullGame(catalogue, name, ListFullDescription(line), settings, capacity, description);
  });
}

void ReadListClones(LineReader& reader, Catalogue& catalogue) {
  ReadBody(reader, [&](std::string_view line) {
    const std::optional<ListClonesLine> clones = ParseListClonesLine(line);
    if (clones) TakeClonesLine(catalogue, clones->clone, clones->parent);
  });
}

}  // namespace lineward
