#pragma once

#include "catalogue/listing_source.h"
#include "catalogue/mame_query.h"

namespace lineward {

// The game list of a MAME executable: the listings of its "-listfull" and
// "-listclones" queries, which the caller has started (and stops).
class MameListingSource : public ListingSource {
 public:
  MameListingSource(MameQuery& listFull, MameQuery& listClones)
      : listFull_(listFull), listClones_(listClones) {}

  void ReadGames(ListingSink& sink) override;
  void ReadClones(ListingSink& sink) override;

 private:
  MameQuery& listFull_;
  MameQuery& listClones_;
};

}  // namespace lineward
