#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/listing_source.h"
#include "config/settings.h"

namespace lineward {

// The parent that marks the Neo Geo games.
inline constexpr std::string_view kNeoGeoParent = "neogeo";

// Takes the records of the listings into `catalogue`: a game whose name it
// does not hold yet is appended (name and description whole, the name
// lower-cased, the description's case set by SectionCase and FixCase), and a
// clone's Neo Geo flag is set (TRUE for a clone of "neogeo", the parent's
// flag of the moment otherwise; a clone or parent not held is skipped).
class CatalogueSink : public ListingSink {
 public:
  // At most `capacity` games in all.
  CatalogueSink(Catalogue& catalogue, const Settings& settings, std::size_t capacity)
      : catalogue_(catalogue), settings_(settings), capacity_(capacity) {}

  // Throws FatalError("Unhandled case method.") for a FixCase other than
  // 'L', 'M' or 'U' under SectionCase, and TooManyGames for a new game when
  // the catalogue holds `capacity` games.
  void TakeGame(std::string_view name, std::string_view description) override;
  void TakeClone(std::string_view clone, std::string_view parent) override;
  // Makes room for that many more games (within the bound, and not much
  // more than a current MAME lists, so that a listing of garbage does not
  // make it ask for much memory in advance).
  void ExpectGames(std::size_t games) override;

 private:
  Catalogue& catalogue_;
  const Settings& settings_;
  std::size_t capacity_;
  std::string name_, description_;  // one buffer each for every game
};

// Hands the game of one "-listfull" line to `sink`.
void TakeListFullLine(std::string_view line, ListingSink& sink);
// Hands the clone and parent of one "-listclones" line to `sink`; a line
// without a blank or without a parent gives nothing.
void TakeListClonesLine(std::string_view line, ListingSink& sink);

// Takes a whole "-listfull" listing (its first line is a heading) into
// `catalogue`, as CatalogueSink does; throws as TakeGame does.
void ReadListFull(std::string_view listing, Catalogue& catalogue, const Settings& settings,
                  std::size_t capacity);
// Takes a whole "-listclones" listing (its first line is a heading) into
// `catalogue`, as CatalogueSink does.
void ReadListClones(std::string_view listing, Catalogue& catalogue);

}  // namespace lineward
