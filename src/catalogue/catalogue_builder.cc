#include "catalogue/catalogue_builder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "catalogue/listing_reader.h"
#include "catalogue/listing_source.h"
#include "catalogue/mame_listing_source.h"
#include "catalogue/mame_query.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/process.h"
#include "util/fatal_error.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {

namespace {

constexpr uint64_t kMaxCapacity = INT32_MAX;

// The phase's queries: "-listfull" of every executable, then "-listclones"
// of every one, their swap files made in that order (so that files made in
// the same tick get consecutive names), then all of them started. Every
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
        queries_.push_back(std::make_unique<MameQuery>(option, settings.mamePath + exe.name, temp));
    for (const std::unique_ptr<MameQuery>& query : queries_) {
      query->Start();
      if (query->child() != nullptr) children_.push_back(query->child());
    }
    const std::size_t exes = exeList.size();
    for (std::size_t exe = 0; exe < exes; ++exe)
      sources_.push_back(
          std::make_unique<MameListingSource>(*queries_[exe], *queries_[exes + exe]));
  }
  ~PhaseQueries() { StopChildren(children_); }
  PhaseQueries(const PhaseQueries&) = delete;
  PhaseQueries& operator=(const PhaseQueries&) = delete;

  // The game list of the executable `exe`.
  ListingSource& Source(std::size_t exe) { return *sources_[exe]; }

 private:
  std::vector<std::unique_ptr<MameQuery>> queries_;
  std::vector<ChildProcess*> children_;
  std::vector<std::unique_ptr<ListingSource>> sources_;
};

// Why the catalogue is empty: no executable to ask, or listings without games.
std::vector<std::string> EmptyHints(const std::vector<ExeEntry>& exeList,
                                    const Settings& settings) {
  if (exeList.empty())
    return {"no MAME executable is configured (the configuration file has no [GLOBAL] section)"};
  std::vector<std::string> hints;
  for (const ExeEntry& exe : exeList)
    hints.push_back("the -listfull listing of " + settings.mamePath + exe.name +
                    " names no game after its heading line");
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
  CatalogueSink sink(catalogue, settings, capacity.value_or(SIZE_MAX));
  try {
    for (std::size_t exe = 0; exe < exeList.size(); ++exe) {
      // The screen shows how far the phase got while MAME is still at work.
      screen.Flush();
      queries.Source(exe).ReadGames(sink);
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
    screen.Flush();
    queries.Source(exe).ReadClones(sink);
  }
  screen.Write("Done.");
  screen.WriteLineEnd();
  screen.WriteLineEnd();
}

}  // namespace lineward
