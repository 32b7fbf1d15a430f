#pragma once

#include <vector>

#include "util/run_counters.h"
#include "util/statistics_view.h"

namespace lineward::testing {

// A statistics display that keeps the counters each refresh would show.
class RecordingStatistics : public StatisticsView {
 public:
  explicit RecordingStatistics(const RunCounters& counters) : counters_(counters) {}
  int Refresh() override {
    shown.push_back(counters_);
    return 0;
  }
  std::vector<RunCounters> shown;

 private:
  const RunCounters& counters_;
};

}  // namespace lineward::testing
