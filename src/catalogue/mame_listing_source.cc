#include "catalogue/mame_listing_source.h"

#include <string_view>

#include "catalogue/listing_lines.h"
#include "catalogue/listing_reader.h"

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

MameListingSource::MameListingSource(MameQueries& queries, const std::string& program)
    : queries_(queries),
      listFull_(queries.Start("-listfull", program)),
      listClones_(queries.Start("-listclones", program)) {}

void MameListingSource::ReadGames(ListingSink& sink) {
  ReadListing(
      queries_, listFull_, [&](std::string_view line) { TakeListFullLine(line, sink); },
      [&](std::size_t bytes) { sink.ExpectGames(bytes / kListFullLineBytes); });
}

void MameListingSource::ReadClones(ListingSink& sink) {
  ReadListing(
      queries_, listClones_, [&](std::string_view line) { TakeListClonesLine(line, sink); },
      [](std::size_t) {});
}

}  // namespace lineward
