#include "catalogue/catalogue_builder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "catalogue/game_list_file.h"
#include "catalogue/listing_reader.h"
#include "catalogue/mame_query.h"
#include "config/game_list_format.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/process.h"
#include "util/fatal_error.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {

namespace {

constexpr uint64_t kMaxCapacity = INT32_MAX;
// A current MAME's "-listfull" line takes about 56 bytes; room is made for
// a game every so many bytes of a listing, up to a bound, so that a listing
// of garbage does not make the catalogue ask for much memory in advance.
constexpr int64_t kListFullLineBytes = 56;
constexpr std::size_t kMaxGamesReserved = std::size_t{1} << 18;

// The phase's queries: "-listfull" of every executable, then "-listclones"
// of every one, their swap files made in that order (so that files made in
// the same tick get consecutive names), then all of them started. An entry
// that names a game list file has no query; it is read at its turn. Every
// name is taken before any MAME runs, so none can take a name that another
// query's MAME has freed. However the phase ends, the queries still running
// are stopped together (one grace for all), and then every swap file is
// erased.
class PhaseQueries {
 public:
  PhaseQueries(const std::vector<ExeEntry>& exeList, const Settings& settings,
               const std::optional<std::string>& temp) {
    queries_.reserve(2 * exeList.size());
    // Room first, so that a MAME that runs is always on the list.
    children_.reserve(2 * exeList.size());
    for (const char* option : {"-listfull", "-listclones"})
      for (const ExeEntry& exe : exeList)
        queries_.push_back(
            IsGameListName(exe.name)
                ? nullptr
                : std::make_unique<MameQuery>(option, settings.mamePath + exe.name, temp));
    for (const std::unique_ptr<MameQuery>& query : queries_) {
      if (query == nullptr) continue;
      query->Start();
      if (query->child() != nullptr) children_.push_back(query->child());
    }
  }
  ~PhaseQueries() { StopChildren(children_); }
  PhaseQueries(const PhaseQueries&) = delete;
  PhaseQueries& operator=(const PhaseQueries&) = delete;

  MameQuery& ListFull(std::size_t exe) { return *queries_[exe]; }
  MameQuery& ListClones(std::size_t exe) { return *queries_[queries_.size() / 2 + exe]; }

 private:
  std::vector<std::unique_ptr<MameQuery>> queries_;
  std::vector<ChildProcess*> children_;
};

// Waits for `query`, hands its listing and its size to `read` and erases
// its swap file. The screen is written out first: it shows how far the
// phase got while MAME is still at work.
template <class Read>
void ReadListing(MameQuery& query, Console& screen, Read read) {
  screen.Flush();
  const std::unique_ptr<LineReader> reader = query.Finish();
  read(*reader, query.listing_bytes());
  reader->Close();
  query.EraseSwapFile();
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

CatalogueEnvironment ReadCatalogueEnvironment() {
  return {GetEnvironment("TEMP"), GetEnvironment("LINEWARD_MAXGAMES")};
}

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
                    const Settings& settings, Console& screen,
                    const CatalogueEnvironment& environment) {
  const std::optional<std::size_t> capacity = GameCapacity(environment.maxGames);
  catalogue.Clear();

  screen.Write("Retrieving MAME's informations : ");
  // What MAME writes on standard error comes after our text.
  screen.Flush();
  PhaseQueries queries(exeList, settings, environment.temp);
  std::vector<std::optional<GameListFile>> files(exeList.size());
  try {
    for (std::size_t exe = 0; exe < exeList.size(); ++exe) {
      if (IsGameListName(exeList[exe].name)) {
        files[exe].emplace(settings.mamePath + exeList[exe].name);
        files[exe]->ReadGames(catalogue, settings, capacity.value_or(SIZE_MAX));
        continue;
      }
      ReadListing(queries.ListFull(exe), screen, [&](LineReader& reader, int64_t bytes) {
        const std::size_t expected = static_cast<std::size_t>(bytes / kListFullLineBytes);
        try {
          catalogue.Reserve(std::min(
              {catalogue.size() + expected, capacity.value_or(SIZE_MAX), kMaxGamesReserved}));
        } catch (const std::bad_alloc&) {
          // Room made in advance only saves time; the games may still fit.
        }
        ReadListFull(reader, catalogue, settings, capacity.value_or(SIZE_MAX));
      });
    }
  } catch (const std::bad_alloc&) {
    // The games held so far are let go, so that what follows has memory.
    const std::size_t games_found = catalogue.size();
    catalogue.Clear();
    throw TooManyGames::MemoryRefused(games_found, capacity);
  }
  screen.Write("Found ");
  screen.Write(Decimal(static_cast<long long>(catalogue.size())));
  screen.Write(" games.");
  screen.WriteLineEnd();
  if (catalogue.empty())
    throw FatalError("MAME did not gave any informations.", EmptyHints(exeList, settings));

  screen.Write("Retrieving clones informations : ");
  for (std::size_t exe = 0; exe < exeList.size(); ++exe) {
    if (files[exe]) {
      files[exe]->ReadClones(catalogue);
      continue;
    }
    ReadListing(queries.ListClones(exe), screen,
                [&](LineReader& reader, int64_t) { ReadListClones(reader, catalogue); });
  }
  screen.Write("Done.");
  screen.WriteLineEnd();
  screen.WriteLineEnd();
}

}  // namespace lineward
