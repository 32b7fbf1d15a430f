#include "catalogue/catalogue_builder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "catalogue/listing_reader.h"
#include "catalogue/mame_query.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/signals.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

namespace {

constexpr uint64_t kMaxCapacity = INT32_MAX;

// Runs one query and hands its swap file to `read`. The swap file is deleted
// once read, and also when reading ends in an error.
template <class Read>
void ReadQuery(std::string_view option, const ExeEntry& exe, const Settings& settings,
               const CatalogueEnvironment& environment, Console& screen, Read read) {
  const std::string swap_name =
      RunMameQuery(option, exe.name, settings.mamePath, environment.temp, screen);
  struct Remover {
    const std::string& name;
    ~Remover() { EraseSwapFile(name); }
  } remover{swap_name};
  const std::unique_ptr<LineReader> reader = LineReader::Open(swap_name, swap_name);
  if (reader == nullptr) throw FatalError("Could not open swap file.");
  read(*reader);
  reader->Close();
}

}  // namespace

CatalogueEnvironment ReadCatalogueEnvironment() {
  return {GetEnvironment("TEMP"), GetEnvironment("LINEWARD_MAXGAMES")};
}

std::size_t GameCapacity(const std::optional<std::string>& maxGames) {
  if (!maxGames || maxGames->empty()) return kDefaultGameCapacity;
  uint64_t capacity = 0;
  bool digits_only = true;
  for (const char c : *maxGames) {
    digits_only = digits_only && c >= '0' && c <= '9';
    // Held just above the largest value, so that no number of digits overflows.
    if (digits_only)
      capacity = std::min(capacity * 10 + static_cast<uint64_t>(c - '0'), kMaxCapacity + 1);
  }
  if (!digits_only || capacity < 1 || capacity > kMaxCapacity)
    throw FatalError("LINEWARD_MAXGAMES must be a positive integer.");
  return static_cast<std::size_t>(capacity);
}

void BuildCatalogue(Catalogue& catalogue, const std::vector<ExeEntry>& exeList,
                    const Settings& settings, Console& screen,
                    const CatalogueEnvironment& environment) {
  const std::size_t capacity = GameCapacity(environment.maxGames);
  catalogue.Clear();

  screen.Write("Retrieving MAME's informations : ");
  for (const ExeEntry& exe : exeList)
    ReadQuery("-listfull", exe, settings, environment, screen,
              [&](LineReader& reader) { ReadListFull(reader, catalogue, settings, capacity); });
  screen.Write("Found ");
  screen.Write(Decimal(static_cast<long long>(catalogue.size())));
  screen.Write(" games.");
  screen.WriteLineEnd();
  if (catalogue.empty()) throw FatalError("MAME did not gave any informations.");

  screen.Write("Retrieving clones informations : ");
  for (const ExeEntry& exe : exeList)
    ReadQuery("-listclones", exe, settings, environment, screen,
              [&](LineReader& reader) { ReadListClones(reader, catalogue); });
  screen.Write("Done.");
  screen.WriteLineEnd();
  screen.WriteLineEnd();
}

}  // namespace lineward
