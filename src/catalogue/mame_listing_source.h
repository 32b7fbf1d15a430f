#pragma once

#include <string>

#include "catalogue/listing_source.h"
#include "catalogue/mame_queries.h"
#include "catalogue/mame_query.h"

namespace lineward {

// The game list of a MAME executable: the listings of its "-listfull" and
// "-listclones" queries, both started (among `queries`, which drains their
// pipes and ends them with the phase) when the source is made. Each
// listing is cut into lines and handed over as its bytes arrive.
class MameListingSource : public ListingSource {
 public:
  // `program` is `mamePath` + the executable's name.
  MameListingSource(MameQueries& queries, const std::string& program);

  void ReadGames(ListingSink& sink) override;
  void ReadClones(ListingSink& sink) override;

 private:
  MameQueries& queries_;
  MameQuery& listFull_;
  MameQuery& listClones_;
};

}  // namespace lineward
