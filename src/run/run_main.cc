#include "run/run_main.h"

#include <iostream>
#include <new>
#include <string>

#include "platform/signals.h"
#include "platform/standard_descriptors.h"
#include "run/command_line.h"
#include "run/help_text.h"
#include "run/run_phases.h"
#include "run/usage_screen.h"
#include "util/fatal_error.h"
#include "util/io_failure.h"
#include "util/text.h"

namespace lineward {

namespace {

// Ends the screen as the run stands: the statistics as they are when the
// header was shown, so that a log, like a terminal, shows how far the run
// got before what follows.
void ShowStatisticsSoFar(RunState& run) {
  if (run.statistics != nullptr && run.statistics->header_shown())
    run.statistics->ShowFinalStatistics();
}

// The screen of a fatal error: the statistics so far, then a line end,
// "Error : " and the message, an empty line; what the short text cannot
// say goes to standard error after it. With the findings on standard
// output, the error goes to standard error alone.
void ShowFatalError(RunState& run, const FatalError& error) {
  if (run.findings_on_stdout) {
    run.standard_output.Flush();
    std::cerr << "lineward: error: " << ShowControls(error.message()) << '\n';
  } else {
    ShowStatisticsSoFar(run);
    run.screen.WriteLineEnd();
    run.screen.Write("Error : " + error.message());
    run.screen.WriteLineEnd();
    run.screen.WriteLineEnd();
    run.screen.Flush();
  }
  for (const std::string& hint : error.hints())
    std::cerr << "lineward: " << ShowControls(hint) << '\n';
  std::cerr.flush();
}

// One line on standard error naming the file and the system's reason, after
// the statistics so far and a line end, so that the line does not land
// inside the statistics on a terminal. `screen_ended`: a fatal error's text
// has ended the screen already (its corrected file then failed to close).
int EndWithIoFailure(RunState& run, const IoFailure& failure, bool screen_ended) {
  if (run.fixFile != nullptr) run.fixFile->Discard();
  if (!screen_ended) {
    try {
      ShowStatisticsSoFar(run);
      run.screen.WriteLineEnd();
      run.screen.Flush();
    } catch (const IoFailure&) {
      // The screen itself may be what failed.
    }
  }
  std::cerr << "lineward: " << ShowControls(failure.what()) << std::endl;
  return 2;
}

// A fatal error in the scan leaves what was written so far, so that the
// user sees where the run stopped; one before it leaves FixName as it was.
int EndWithFatalError(RunState& run, const FatalError& error) {
  ShowFatalError(run, error);
  try {
    if (run.fixFile != nullptr) run.fixFile->EndAfterFatalError();
  } catch (const IoFailure& failure) {
    return EndWithIoFailure(run, failure, true);
  }
  return 1;
}

// Refused memory: whatever asked for it has let go of what it held by now.
// Nothing says how far the corrected file got: the previous one stays.
int EndWithRefusedMemory(RunState& run) {
  ShowFatalError(run, FatalError("Not enough memory.", {"the system refused memory"}));
  if (run.fixFile != nullptr) run.fixFile->Discard();
  return 1;
}

// --help and --version need no configuration.
int ShowText(std::string_view text) {
  Console out;
  try {
    out.Write(text);
    out.Flush();
  } catch (const IoFailure& failure) {
    std::cerr << "lineward: " << failure.what() << std::endl;
    return 2;
  }
  return 0;
}

}  // namespace

int RunMain(int argc, char** argv) {
  ReserveStandardDescriptors();
  // A closed pipe on standard output and a full file size limit are write
  // failures like any other; how MAME ended can always be told; an
  // interrupt leaves no MAME and no new corrected file behind.
  IgnoreBrokenPipe();
  IgnoreFileSizeLimit();
  DefaultChildSignal();
  CleanUpOnInterrupt();

  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, line, error)) {
    std::cerr << "lineward: " << ShowControls(error) << std::endl;
    return 1;
  }
  if (line.help) return ShowText(HelpText());
  if (line.version) return ShowText("lineward " + std::string(kVersion) + "\n");

  RunState run(line.check || line.report.has_value());
  // Showing a fatal error may fail too: the screen is then what failed.
  try {
    try {
      const int code = RunPhases(run, line);
      run.standard_output.Flush();
      return code;
    } catch (const FatalError& error) {
      return EndWithFatalError(run, error);
    } catch (const std::bad_alloc&) {
      return EndWithRefusedMemory(run);
    }
  } catch (const IoFailure& failure) {
    return EndWithIoFailure(run, failure, false);
  }
}

}  // namespace lineward
