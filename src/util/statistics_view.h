#pragma once

namespace lineward {

// What the scanner needs of the statistics display: a refresh of the
// numbers with the counters' current values. The display may skip frames
// of a fast scan; the run driver's final refresh always draws.
class StatisticsView {
 public:
  virtual ~StatisticsView() = default;

  // `ShowStatistics`: the refresh before every line of the scan. Inline and
  // nearly free: a display that has nothing to do for a number of
  // refreshes says so (Refresh's result), and only then is it called again.
  void ShowStatistics() {
    if (--refreshes_to_skip_ >= 0) return;
    refreshes_to_skip_ = Refresh();
  }

  // Brings the screen up to date whatever the frame rate: called before the
  // scan may have to wait (for input, for the lines' analysis).
  virtual void ShowPendingStatistics() {}

 protected:
  // Does one refresh's work; returns how many refreshes may then pass
  // without a call (0: call every time).
  virtual int Refresh() = 0;

 private:
  int refreshes_to_skip_ = 0;
};

}  // namespace lineward
