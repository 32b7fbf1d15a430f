#pragma once

namespace lineward {

// What the scanner needs of the statistics display: a refresh of the
// numbers with the counters' current values. The display may skip frames
// of a fast scan; the run driver's final refresh always draws.
class StatisticsView {
 public:
  virtual ~StatisticsView() = default;
  virtual void ShowStatistics() = 0;
  // Brings the screen up to date whatever the frame rate: called before the
  // scan may have to wait (for input, for the lines' analysis).
  virtual void ShowPendingStatistics() {}
};

}  // namespace lineward
