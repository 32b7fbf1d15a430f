#pragma once

#include <cstddef>

#include "catalogue/catalogue_progress.h"
#include "platform/output_stream.h"

namespace lineward {

// The catalogue phase's lines on the screen: "Retrieving MAME's
// informations : Found N games.", "Retrieving clones informations :
// Done." and an empty line.
class CatalogueScreen final : public CatalogueProgress {
 public:
  explicit CatalogueScreen(Console& screen) : screen_(screen) {}

  void ReadingGames() override;
  void Waiting() override { screen_.Flush(); }
  void FoundGames(std::size_t games) override;
  void ReadingClones() override;
  void ClonesDone() override;

 private:
  Console& screen_;
};

}  // namespace lineward
