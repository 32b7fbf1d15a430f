// The catalogue's cost with a current MAME's number of games: building it
// from a "-listfull" and "-listclones" pair and looking every name up once.
// Beside it, the same work on a plain singly linked list searched from the
// head, which is what an index-free catalogue costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <forward_list>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/listing_parser.h"
#include "catalogue/listing_reader.h"
#include "platform/line_reader.h"

namespace lineward {
namespace {

// A generated listing pair of `count` games: every fourth game is a clone of
// the one before it, every tenth a clone of "neogeo".
struct Listings {
  std::vector<std::string> names;
  std::string listfull = "Name:             Description:\n";
  std::string listclones = "Name:            Clone of:\n";
};

// Appends `pieces` and a line end to `listing`.
void Append(std::string& listing, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) listing += piece;
  listing += '\n';
}

Listings MakeListings(int64_t count) {
  Listings listings;
  for (int64_t i = 0; i < count; ++i) {
    // g000000, g000001, ...: seven characters, all distinct.
    std::string name = std::to_string(1000000 + i);
    name[0] = 'g';
    Append(listings.listfull,
           {name, "           \"Generated Game ", std::to_string(i), " (set 1)\""});
    if (i % 10 == 0)
      Append(listings.listclones, {name, "          neogeo"});
    else if (i % 4 == 0)
      Append(listings.listclones, {name, "          ", listings.names.back()});
    listings.names.push_back(std::move(name));
  }
  return listings;
}

// The catalogue as it is built in a run, through the listing readers.
void BuildIndexed(const Listings& listings, Catalogue& catalogue) {
  Settings settings;
  ReadListFull(listings.listfull, catalogue, settings, listings.names.size());
  ReadListClones(listings.listclones, catalogue);
}

// The reference: a singly linked list of entries that hold their own
// texts, searched from the head.
struct ListEntry {
  std::string name;
  std::string description;
  bool isNeoGeo = false;
};
using GameList = std::forward_list<ListEntry>;

ListEntry* WalkList(GameList& list, std::string_view name) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const ListEntry& e) { return e.name == name; });
  return found == list.end() ? nullptr : &*found;
}

void BuildList(const Listings& listings, GameList& list) {
  std::string line;
  LineReader full(listings.listfull);
  full.ReadLine(line);
  auto tail = list.before_begin();
  while (!full.AtEnd()) {
    full.ReadLine(line);
    const ListFullLine pieces = ParseListFullLine(line);
    std::string name;
    GameName(pieces.name, name);
    if (WalkList(list, name) != nullptr) continue;
    tail =
        list.insert_after(tail, ListEntry{std::move(name), std::string(pieces.description), false});
  }
  LineReader clones(listings.listclones);
  clones.ReadLine(line);
  while (!clones.AtEnd()) {
    clones.ReadLine(line);
    const auto parsed = ParseListClonesLine(line);
    if (!parsed) continue;
    ListEntry* clone = WalkList(list, parsed->clone);
    if (clone == nullptr) continue;
    if (parsed->parent == "neogeo") {
      clone->isNeoGeo = true;
    } else if (const ListEntry* parent = WalkList(list, parsed->parent)) {
      clone->isNeoGeo = parent->isNeoGeo;
    }
  }
}

void BM_IndexedBuild(benchmark::State& state) {
  const Listings listings = MakeListings(state.range(0));
  for (auto _ : state) {
    Catalogue catalogue;
    BuildIndexed(listings, catalogue);
    benchmark::DoNotOptimize(catalogue.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IndexedLookupEveryName(benchmark::State& state) {
  const Listings listings = MakeListings(state.range(0));
  Catalogue catalogue;
  BuildIndexed(listings, catalogue);
  for (auto _ : state)
    for (const std::string& name : listings.names)
      benchmark::DoNotOptimize(catalogue.FindGame(name));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LinkedListBuild(benchmark::State& state) {
  const Listings listings = MakeListings(state.range(0));
  for (auto _ : state) {
    GameList list;
    BuildList(listings, list);
    benchmark::DoNotOptimize(list.empty());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LinkedListLookupEveryName(benchmark::State& state) {
  const Listings listings = MakeListings(state.range(0));
  GameList list;
  BuildList(listings, list);
  for (auto _ : state)
    for (const std::string& name : listings.names) benchmark::DoNotOptimize(WalkList(list, name));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_IndexedBuild)->Arg(3276)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedLookupEveryName)->Arg(3276)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkedListBuild)->Arg(3276)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkedListLookupEveryName)->Arg(3276)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lineward
