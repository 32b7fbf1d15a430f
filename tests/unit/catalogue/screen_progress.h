/*
 * Turns the progress calls of a catalogue build into two screen lines, each begun by one call and
 * ended by a later one, so the text reads properly only when the calls come in that order.
 */
#pragma once

#include <cstddef>
#include <string>

#include "catalogue/catalogue_progress.h"
#include "platform/output_stream.h"

namespace lineward::testing {

// The catalogue phase's progress as the run's screen shows it, on `screen`.
class ScreenProgress final : public CatalogueProgress {
 public:
  explicit ScreenProgress(Console& screen) : screen_(screen) {}

  void ReadingGames() override {
    screen_.Write("Retrieving MAME's informations : ");
    // The line has no end yet, so it is flushed to show before the wait.
    screen_.Flush();
  }
  void Waiting() override { screen_.Flush(); }
  void FoundGames(std::size_t games) override {
    screen_.Write("Found " + std::to_string(games) + " games.");
    screen_.WriteLineEnd();
  }
  void ReadingClones() override { screen_.Write("Retrieving clones informations : "); }
  void ClonesDone() override {
    screen_.Write("Done.");
    screen_.WriteLineEnd();
    screen_.WriteLineEnd();
  }

 private:
  // Held by reference: the console must outlive this object.
  Console& screen_;
};

}  // namespace lineward::testing
