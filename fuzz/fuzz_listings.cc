// Any bytes as MAME's listings: the first byte picks the case rule of the
// descriptions, the bytes up to the first NUL after it are the "-listfull"
// output and the rest is the "-listclones" output. The catalogue they build
// must hold each name once, whole names without blanks or upper case
// letters, whole descriptions in the case the rule gives, in the order in which the names first
// appear; the clones listing changes Neo Geo flags only, and removals take exactly one game each.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/listing_parser.h"
#include "catalogue/listing_reader.h"
#include "config/case_method.h"
#include "fuzz_check.h"
#include "input_block.h"
#include "platform/line_reader.h"

namespace lineward::fuzz {
namespace {

// Large enough that no input reaches it.
constexpr std::size_t kCapacity = std::size_t{1} << 24;

// SectionCase off, then FixCase L, M and U under SectionCase.
Settings CaseSettings(uint8_t choice) {
  Settings settings;
  constexpr char kMethods[] = {'M', 'L', 'M', 'U'};
  settings.sectionCase = (choice & 3) != 0;
  settings.fixCase = kMethods[choice & 3];
  return settings;
}

bool HasByteIn(std::string_view s, char low, char high) {
  for (char c : s)
    if (c >= low && c <= high) return true;
  return false;
}

// A game with texts of its own, to compare with the catalogue's.
struct ExpectedGame {
  std::string name;
  std::string description;
};

// The names and descriptions that the "-listfull" lines give, first
// appearance first, read again on a reader of their own.
std::vector<ExpectedGame> ExpectedGames(std::string_view listing, const Settings& settings) {
  LineReader reader(listing);
  FitBlockToInput(reader);
  std::vector<ExpectedGame> games;
  std::set<std::string> seen;
  std::string line;
  reader.ReadLine(line);  // the heading
  while (!reader.AtEnd()) {
    reader.ReadLine(line);
    const ListFullLine pieces = ParseListFullLine(line);
    std::string name;
    GameName(pieces.name, name);
    if (!seen.insert(name).second) continue;
    std::string description(pieces.description);
    ApplyCaseMethod(description, settings);
    games.push_back({std::move(name), std::move(description)});
  }
  return games;
}

// The promises every state of the catalogue keeps, against the games it
// should hold. The games are looked at where the catalogue holds them.
void CheckCatalogue(const Catalogue& catalogue, const std::vector<ExpectedGame>& expected,
                    const Settings& settings) {
  std::size_t held = 0;
  catalogue.ForEach([&](const GameEntry& game) {
    FuzzCheck(game.name.find(' ') == std::string_view::npos, "a name holds no blank");
    FuzzCheck(!HasByteIn(game.name, 'A', 'Z'), "a name is lower case");
    if (settings.sectionCase && settings.fixCase == 'L')
      FuzzCheck(!HasByteIn(game.description, 'A', 'Z'), "a description is lower case");
    if (!settings.sectionCase || settings.fixCase == 'U')
      FuzzCheck(!HasByteIn(game.description, 'a', 'z'), "a description is upper case");
    const GameEntry* found = catalogue.FindGame(game.name);
    FuzzCheck(found != nullptr && found->name == game.name, "a held game is found by its name");
    // A name held twice finds the same entry for both.
    FuzzCheck(found == &game, "a name is held once");
    FuzzCheck(held < expected.size(), "one game per distinct listed name");
    FuzzCheck(game.name == expected[held].name, "games in first-appearance order");
    FuzzCheck(game.description == expected[held].description, "the first line's description");
    ++held;
  });
  FuzzCheck(catalogue.size() == held, "the size counts the distinct names");
  FuzzCheck(catalogue.empty() == (held == 0), "empty when no game is held");
  FuzzCheck(held == expected.size(), "one game per distinct listed name");
}

}  // namespace
}  // namespace lineward::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace lineward;
  using fuzz::FuzzCheck;
  if (size == 0) return 0;
  const Settings settings = fuzz::CaseSettings(data[0]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = bytes.find('\0');
  const std::string_view list_full = bytes.substr(0, split);
  const std::string_view list_clones =
      split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

  // One catalogue for every input, emptied first: it then holds and finds
  // what a new one would, without a new one's allocations.
  static Catalogue catalogue;
  catalogue.Reset();
  FuzzCheck(catalogue.empty(), "an emptied catalogue holds no game");
  ReadListFull(list_full, catalogue, settings, fuzz::kCapacity);
  std::vector<fuzz::ExpectedGame> expected = fuzz::ExpectedGames(list_full, settings);
  fuzz::CheckCatalogue(catalogue, expected, settings);

  ReadListClones(list_clones, catalogue);
  fuzz::CheckCatalogue(catalogue, expected, settings);

  // Every other game out: each removal takes exactly that game.
  std::vector<fuzz::ExpectedGame> kept;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i % 2 == 1) {
      kept.push_back(std::move(expected[i]));
      continue;
    }
    catalogue.RemoveGame(expected[i].name);
    FuzzCheck(catalogue.FindGame(expected[i].name) == nullptr, "a removed game is gone");
  }
  fuzz::CheckCatalogue(catalogue, kept, settings);
  return 0;
}
