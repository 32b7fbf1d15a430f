#pragma once

#include <cstddef>
#include <string_view>

namespace lineward {

// Where the catalogue's games come from, kept apart from how they are taken
// into the catalogue.
//
// The catalogue phase opens one source for each MAMEExe entry, all of them
// before it reads any, so that they can all be at work at once. It then
// asks every source, in exeList order, for the games of its "-listfull"
// pass (ReadGames), and once all of those are in, every source, in the same
// order, for the clones of its "-listclones" pass (ReadClones). A source
// hands its records to the sink one at a time, in the list's order, as
// they arrive; the texts are as the list gives them (the catalogue's rules
// for names and descriptions are the sink's business) and stay valid only
// during the call.
//
// MameListingSource (a MAME executable asked for its two listings) is one
// kind of source; another (a game list read from a file, say) is one more
// implementation of ListingSource, and one more choice where the sources
// are made (OpenSources, catalogue_builder.cc).

// What a source hands its records to.
class ListingSink {
 public:
  virtual ~ListingSink() = default;
  // One game of a "-listfull" pass: its name and description as listed.
  virtual void TakeGame(std::string_view name, std::string_view description) = 0;
  // One clone of a "-listclones" pass and its parent, as listed.
  virtual void TakeClone(std::string_view clone, std::string_view parent) = 0;
  // A hint, before the first TakeGame of a pass whose size the source
  // knows by then: the pass names about `games` games.
  virtual void ExpectGames(std::size_t games) = 0;
};

// The game list of one MAMEExe entry.
class ListingSource {
 public:
  virtual ~ListingSource() = default;
  // Hands every game of the entry's "-listfull" pass to `sink.TakeGame`.
  // Throws FatalError when the list cannot be had whole ("Could not execute
  // MAME." for a MAME that cannot be run or that fails), and passes on what
  // the sink throws; when both happen, the source's own failure wins, since
  // what the sink made of part of a list means nothing.
  virtual void ReadGames(ListingSink& sink) = 0;
  // The same for the "-listclones" pass and `sink.TakeClone`.
  virtual void ReadClones(ListingSink& sink) = 0;
};

}  // namespace lineward
