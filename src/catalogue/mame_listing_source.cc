#include "catalogue/mame_listing_source.h"

#include <memory>
#include <string>

#include "catalogue/listing_reader.h"
#include "platform/line_reader.h"

namespace lineward {

namespace {

// Waits for `query`, hands each line of its listing after the heading to
// `take` and erases its swap file.
template <class Take>
void ReadListing(MameQuery& query, Take take) {
  const std::unique_ptr<LineReader> reader = query.Finish();
  std::string line;
  reader->ReadLine(line);
  while (!reader->AtEnd()) {
    reader->ReadLine(line);
    take(line);
  }
  reader->Close();
  query.EraseSwapFile();
}

}  // namespace

void MameListingSource::ReadGames(ListingSink& sink) {
  ReadListing(listFull_, [&](std::string_view line) { TakeListFullLine(line, sink); });
}

void MameListingSource::ReadClones(ListingSink& sink) {
  ReadListing(listClones_, [&](std::string_view line) { TakeListClonesLine(line, sink); });
}

}  // namespace lineward
