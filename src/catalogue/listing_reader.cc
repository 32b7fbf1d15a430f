#include "catalogue/listing_reader.h"

#include <algorithm>
#include <new>
#include <optional>

#include "catalogue/listing_lines.h"
#include "catalogue/listing_parser.h"
#include "catalogue/too_many_games.h"
#include "config/case_method.h"

namespace lineward {

namespace {

// The most games room is made for in advance.
constexpr std::size_t kMaxGamesReserved = std::size_t{1} << 18;

// Hands every line of the whole `listing` after its heading to `take`.
template <class Take>
void ForEachLine(std::string_view listing, Take take) {
  ListingLines lines;
  std::string_view line;
  while (lines.Next(listing, true, line)) take(line);
}

}  // namespace

void CatalogueSink::TakeGame(std::string_view name, std::string_view description) {
  // The first listing that names a game wins, across executables too: the
  // description is made for a new name only, and a full catalogue still
  // takes a name it holds, as no new game.
  GameName(name, name_);
  catalogue_.Insert(name_, [&]() -> std::string_view {
    if (catalogue_.size() >= capacity_) throw TooManyGames(catalogue_.size() + 1, capacity_);
    description_.assign(description);
    ApplyCaseMethod(description_, settings_);
    return description_;
  });
}

void CatalogueSink::TakeClone(std::string_view clone, std::string_view parent) {
  if (parent == kNeoGeoParent) {
    catalogue_.SetNeoGeo(clone, true);
    return;
  }
  // The parent's flag as it stands now: a parent flagged by a later line
  // does not reach this clone.
  const GameEntry* held = catalogue_.FindGame(parent);
  if (held != nullptr) catalogue_.SetNeoGeo(clone, held->isNeoGeo);
}

void CatalogueSink::ExpectGames(std::size_t games) {
  try {
    catalogue_.Reserve(std::min({catalogue_.size() + std::min(games, kMaxGamesReserved), capacity_,
                                 catalogue_.size() + kMaxGamesReserved}));
  } catch (const std::bad_alloc&) {
    // Room made in advance only saves time; the games may still fit.
  }
}

void TakeListFullLine(std::string_view line, ListingSink& sink) {
  const ListFullLine game = ParseListFullLine(line);
  sink.TakeGame(game.name, game.description);
}

void TakeListClonesLine(std::string_view line, ListingSink& sink) {
  const std::optional<ListClonesLine> clones = ParseListClonesLine(line);
  if (clones) sink.TakeClone(clones->clone, clones->parent);
}

void ReadListFull(std::string_view listing, Catalogue& catalogue, const Settings& settings,
                  std::size_t capacity) {
  CatalogueSink sink(catalogue, settings, capacity);
  ForEachLine(listing, [&](std::string_view line) { TakeListFullLine(line, sink); });
}

void ReadListClones(std::string_view listing, Catalogue& catalogue) {
  // Clones need no settings and no bound.
  const Settings settings;
  CatalogueSink sink(catalogue, settings, 0);
  ForEachLine(listing, [&](std::string_view line) { TakeListClonesLine(line, sink); });
}

}  // namespace lineward
