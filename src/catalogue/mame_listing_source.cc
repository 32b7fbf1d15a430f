#include "catalogue/mame_listing_source.h"

#include <string_view>

#include "catalogue/list_brothers.h"
#include "catalogue/listing_lines.h"
#include "catalogue/listing_parser.h"
#include "catalogue/listing_reader.h"
#include "catalogue/parent_list.h"
#include "util/fatal_error.h"

namespace lineward {

namespace {

// A current MAME's "-listfull" line takes about 56 bytes.
constexpr std::size_t kListFullLineBytes = 56;

// Hands each line of `query`'s listing after the heading to `take` as it
// arrives, then checks how the query ended; `sized(bytes)` first when the
// listing is complete before its first line is handed over. What a listing
// led to (a case method that fails, too many games) counts only when its
// query succeeded: a query that failed is reported instead, once it has
// ended.
template <class Take, class Sized>
void ReadListing(MameQueries& queries, MameQuery& query, Take take, Sized sized) {
  ListingLines lines;
  std::string_view line;
  bool taken = false;  // a line has been handed over
  for (bool pause = false;; pause = true) {
    queries.AwaitMore(query, pause);
    const bool complete = query.complete();
    if (complete && !taken) sized(query.listing().size());
    try {
      while (lines.Next(query.listing(), complete, line)) {
        taken = true;
        take(line);
      }
    } catch (...) {
      while (!query.complete()) queries.AwaitMore(query, true);
      query.Finish();
      throw;
    }
    if (complete) break;
  }
  query.Finish();
}

}  // namespace

MameListingSource::MameListingSource(MameQueries& queries, const std::string& program,
                                     bool askNeoGeo)
    : queries_(queries),
      program_(program),
      askNeoGeo_(askNeoGeo),
      listFull_(queries.Start({"-listfull"}, program)),
      listClones_(queries.Start({"-listclones"}, program)) {}

void MameListingSource::ReadGames(ListingSink& sink) {
  ReadListing(
      queries_, listFull_, [&](std::string_view line) { TakeListFullLine(line, sink); },
      [&](std::size_t bytes) { sink.ExpectGames(bytes / kListFullLineBytes); });
}

void MameListingSource::ReadClones(ListingSink& sink) {
  bool names_neo_geo = false;  // a line names "neogeo" as a parent
  ReadListing(
      queries_, listClones_,
      [&](std::string_view line) {
        const std::optional<ListClonesLine> clones = ParseListClonesLine(line);
        if (!clones) return;
        names_neo_geo = names_neo_geo || clones->parent == kNeoGeoParent;
        sink.TakeClone(clones->clone, clones->parent);
      },
      [](std::size_t) {});
  if (askNeoGeo_ && !names_neo_geo) ReadNeoGeoBrothers(sink);
}

void MameListingSource::ReadNeoGeoBrothers(ListingSink& sink) {
  MameQuery& brothers =
      queries_.Start({std::string(kListBrothers), std::string(kListBrothersOf)}, program_);
  ParentList parents;
  try {
    ReadListing(
        queries_, brothers,
        [&](std::string_view line) {
          const std::optional<ListBrothersLine> brother = ParseListBrothersLine(line);
          if (brother) parents.Add(brother->game, brother->parent);
        },
        [](std::size_t) {});
  } catch (const FatalError&) {
    // An older MAME that knows no such option, or one that fails: what it
    // printed may be cut short, and the flags stay as "-listclones" left them.
    return;
  }
  parents.ForEachParentFirst(
      [&](std::string_view game, std::string_view parent) { sink.TakeClone(game, parent); });
}

}  // namespace lineward
