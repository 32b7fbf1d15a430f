#pragma once

#include <memory>
#include <string>

#include "platform/output_stream.h"
#include "run/command_line.h"
#include "run/corrected_file.h"
#include "run/statistics_display.h"
#include "util/run_counters.h"

namespace lineward {

// What a run holds from its phases until it ends, so that the ending of a
// fatal error or an input/output failure can still show the statistics and
// put the corrected file in place or drop it.
struct RunState {
  explicit RunState(bool findings_on_stdout);

  // The findings for a tool take standard output; the screen is then
  // written nowhere.
  bool findings_on_stdout;
  Console standard_output;
  Console nowhere;
  Console& screen;
  RunCounters counters;
  // FixName once a run that writes the corrected file has read it: an
  // ending other than a normal one says what became of it.
  std::string fixName;
  std::unique_ptr<CorrectedFile> fixFile;  // none in a --check run
  std::unique_ptr<StatisticsDisplay> statistics;
};

// The phases of a run in their fixed order: the configuration, the usage
// screen or the check. Returns the exit code; a fatal error or an
// input/output failure leaves by exception.
int RunPhases(RunState& run, const CommandLine& line);

}  // namespace lineward
