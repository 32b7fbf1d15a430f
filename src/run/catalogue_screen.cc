/*
 * Shows the catalogue phase as two lines, each written in two steps: ReadingGames and
 * ReadingClones leave theirs open, FoundGames and ClonesDone complete them, so each pair must be
 * called in that order.
 */
#include "run/catalogue_screen.h"

#include "util/text.h"

namespace lineward {

// What MAME writes on standard error comes after this text.
void CatalogueScreen::ReadingGames() {
  screen_.Write("Retrieving MAME's informations : ");
  screen_.Flush();
}

void CatalogueScreen::FoundGames(std::size_t games) {
  screen_.Write("Found ");
  screen_.Write(Decimal(static_cast<long long>(games)));
  screen_.Write(" games.");
  screen_.WriteLineEnd();
}

void CatalogueScreen::ReadingClones() { screen_.Write("Retrieving clones informations : "); }

void CatalogueScreen::ClonesDone() {
  screen_.Write("Done.");
  screen_.WriteLineEnd();
  screen_.WriteLineEnd();
}

}  // namespace lineward
