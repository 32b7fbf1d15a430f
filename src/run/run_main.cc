#include "run/run_main.h"

#include <iostream>
#include <new>
#include <optional>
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

// The last line on standard error of an ending other than a normal one:
// whether FixName is as it was or the new corrected file. A run that
// writes no corrected file (--check) says nothing.
void TellFixStanding(const RunState& run) {
  if (run.fixName.empty()) return;
  const FixStanding standing =
      run.fixFile != nullptr ? run.fixFile->standing() : FixStanding::kAsItWas;
  std::cerr << StandingLine(run.fixName, standing) << std::flush;
}

// One line on standard error naming the file and the system's reason, after
// the statistics so far and a line end, so that the line does not land
// inside the statistics on a terminal. `screen_ended`: a fatal error's text
// has ended the screen already (its corrected file then failed to close).
// A write that failed behind the scan came before whatever failed since:
// it is the one reported, with the statistics of where it was made.
int EndWithIoFailure(RunState& run, const IoFailure& failure, bool screen_ended) {
  std::optional<IoFailure> first;
  if (run.fixFile != nullptr) {
    try {
      run.fixFile->AwaitWritten();
    } catch (const IoFailure& earlier) {
      first = earlier;
    }
    if (const RunCounters* counters = run.fixFile->CountersAtFailedWrite())
      run.counters = *counters;
    run.fixFile->Discard();
  }
  if (!screen_ended) {
    try {
      ShowStatisticsSoFar(run);
      run.screen.WriteLineEnd();
      run.screen.Flush();
    } catch (const IoFailure&) {
      // The screen itself may be what failed.
    }
  }
  std::cerr << "lineward: " << ShowControls((first ? *first : failure).what()) << std::endl;
  TellFixStanding(run);
  return 2;
}

// A fatal error in the scan leaves what was written so far, so that the
// user sees where the run stopped; one before it leaves FixName as it was.
// A write that failed behind the scan before the error ends the run first,
// as it would have on the scan's own thread (AwaitWritten throws it).
int EndWithFatalError(RunState& run, const FatalError& error) {
  if (run.fixFile != nullptr) run.fixFile->AwaitWritten();
  ShowFatalError(run, error);
  try {
    if (run.fixFile != nullptr) run.fixFile->EndAfterFatalError();
  } catch (const IoFailure& failure) {
    return EndWithIoFailure(run, failure, true);
  }
  TellFixStanding(run);
  return 1;
}

// Refused memory: whatever asked for it has let go of what it held by now.
// Nothing says how far the corrected file got: the previous one stays.
int EndWithRefusedMemory(RunState& run) {
  if (run.fixFile != nullptr) run.fixFile->AwaitWritten();
  ShowFatalError(run, FatalError("Not enough memory.", {"the system refused memory"}));
  if (run.fixFile != nullptr) run.fixFile->Discard();
  TellFixStanding(run);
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
  for (const std::string& failure :
       {IgnoreBrokenPipe(), IgnoreFileSizeLimit(), DefaultChildSignal(), CleanUpOnInterrupt()}) {
    if (!failure.empty()) std::cerr << "lineward: " << failure << '\n';
  }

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
