#include "catalogue/catalogue_builder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "catalogue/game_list_source.h"
#include "catalogue/listing_reader.h"
#include "catalogue/listing_source.h"
#include "catalogue/mame_listing_source.h"
#include "catalogue/mame_queries.h"
#include "config/game_list_format.h"
#include "platform/files.h"
#include "util/fatal_error.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {

namespace {

constexpr uint64_t kMaxCapacity = INT32_MAX;

// The game list of every executable, each at work from the start.
std::vector<std::unique_ptr<ListingSource>> OpenSources(const std::vector<ExeEntry>& exeList,
                                                        const Settings& settings,
                                                        MameQueries& queries) {
  std::vector<std::unique_ptr<ListingSource>> sources;
  sources.reserve(exeList.size());
  for (const ExeEntry& exe : exeList) {
    const std::string path = settings.mamePath + exe.name;
    if (IsGameListName(exe.name)) {
      sources.push_back(std::make_unique<GameListSource>(path));
    } else {
      // The Neo Geo flag matters only when the two options differ.
      sources.push_back(
          std::make_unique<MameListingSource>(queries, path, settings.noNeoGeo != settings.neoGeo));
    }
  }
  return sources;
}

// Why the catalogue is empty: no executable to ask, or listings without games.
std::vector<std::string> EmptyHints(const std::vector<ExeEntry>& exeList,
                                    const Settings& settings) {
  if (exeList.empty())
    return {"no MAME executable is configured (the configuration file has no [GLOBAL] section)"};
  std::vector<std::string> hints;
  for (const ExeEntry& exe : exeList) {
    hints.push_back(IsGameListName(exe.name)
                        ? "the game list " + settings.mamePath + exe.name + " holds no game"
                        : "the -listfull listing of " + settings.mamePath + exe.name +
                              " names no game after its heading line");
  }
  return hints;
}

}  // namespace

CatalogueEnvironment ReadCatalogueEnvironment() { return {GetEnvironment("LINEWARD_MAXGAMES")}; }

std::optional<std::size_t> GameCapacity(const std::optional<std::string>& maxGames) {
  if (!maxGames || maxGames->empty()) return std::nullopt;
  const std::optional<uint64_t> capacity = ParseCount(*maxGames, kMaxCapacity);
  if (!capacity) {
    throw FatalError("LINEWARD_MAXGAMES must be a positive integer.",
                     {"LINEWARD_MAXGAMES is \"" + *maxGames +
                      "\"; it takes decimal digits only, 1 to 2147483647, or leave it unset for "
                      "no bound"});
  }
  return static_cast<std::size_t>(*capacity);
}

void BuildCatalogue(Catalogue& catalogue, const std::vector<ExeEntry>& exeList,
                    const Settings& settings, CatalogueProgress& progress,
                    const CatalogueEnvironment& environment) {
  const std::optional<std::size_t> capacity = GameCapacity(environment.maxGames);
  catalogue.Clear();

  progress.ReadingGames();
  // Declared first, so that it goes last: the groups of MAME's queries are
  // ended once the sources are done with them, however the phase ends.
  MameQueries queries;
  const std::vector<std::unique_ptr<ListingSource>> sources =
      OpenSources(exeList, settings, queries);
  CatalogueSink sink(catalogue, settings, capacity.value_or(SIZE_MAX));
  try {
    for (std::size_t exe = 0; exe < exeList.size(); ++exe) {
      progress.Waiting();
      sources[exe]->ReadGames(sink);
    }
  } catch (const std::bad_alloc&) {
    // The games held so far are let go, so that what follows has memory.
    const std::size_t games_found = catalogue.size();
    catalogue.Clear();
    throw TooManyGames::MemoryRefused(games_found, capacity);
  }
  progress.FoundGames(catalogue.size());
  if (catalogue.empty())
    throw FatalError("MAME did not gave any informations.", EmptyHints(exeList, settings));

  progress.ReadingClones();
  for (std::size_t exe = 0; exe < exeList.size(); ++exe) {
    progress.Waiting();
    sources[exe]->ReadClones(sink);
  }
  progress.ClonesDone();
}

}  // namespace lineward
