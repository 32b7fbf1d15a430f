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
//
// A current MAME's "-listclones" names no clone of "neogeo" (the Neo Geo
// BIOS is a "romof" now, not a parent), so there no game would be a Neo Geo
// game. When the Neo Geo flag matters (`askNeoGeo`) and the "-listclones"
// listing names no clone of "neogeo", MAME is asked "-listbrothers neogeo"
// as well, the games of the Neo Geo driver with their parents, handed over
// as clones each game's parent first (ParentList). That query adds nothing
// when it fails or prints nothing, and never ends the run.
class MameListingSource : public ListingSource {
 public:
  // `program` is `mamePath` + the executable's name.
  MameListingSource(MameQueries& queries, const std::string& program, bool askNeoGeo);

  void ReadGames(ListingSink& sink) override;
  void ReadClones(ListingSink& sink) override;

 private:
  // The clones of "-listbrothers neogeo", or none when the query fails.
  void ReadNeoGeoBrothers(ListingSink& sink);

  MameQueries& queries_;
  std::string program_;
  bool askNeoGeo_;
  MameQuery& listFull_;
  MameQuery& listClones_;
};

}  // namespace lineward
