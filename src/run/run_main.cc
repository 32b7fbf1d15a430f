#include "run/run_main.h"

#include <cerrno>
#include <cstdint>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_builder.h"
#include "catalogue/missing_games_report.h"
#include "check/cheat_file_scanner.h"
#include "config/configuration_reader.h"
#include "config/configuration_search.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/output_stream.h"
#include "platform/replaced_file.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"
#include "run/handed_counters.h"
#include "run/name_conflict.h"
#include "run/scan_environment.h"
#include "run/statistics_display.h"
#include "run/timing.h"
#include "run/usage_screen.h"
#include "util/fatal_error.h"
#include "util/io_failure.h"
#include "util/text.h"

namespace lineward {

namespace {

// What a run holds from its phases until it ends, so that a fatal error can
// still show the statistics and the corrected file is put in place or
// discarded whichever way the run ends.
struct RunState {
  Console screen;
  RunCounters counters;
  // The configured FixName, once the configuration is read: an ending
  // other than a normal one says what became of it.
  std::string fixName;
  // Where the corrected file goes (none for an empty FixName); it outlives
  // `fixFile`, which writes to its descriptor.
  std::unique_ptr<ReplacedFile> fixTarget;
  std::unique_ptr<TextWriter> fixFile;
  HandedCounters handedCounters;
  std::unique_ptr<StatisticsDisplay> statistics;
  // From the scan on, what the corrected file holds is kept whatever
  // fatal error ends the run.
  bool scanStarted = false;
  // The screen has ended with a fatal error's text; whatever fails after it
  // does not show the statistics again.
  bool fatalErrorShown = false;
};

// Writes out what the corrected file's writer holds and puts the file in
// place of FixName.
void CommitFixFile(RunState& run) {
  run.fixFile->Close();
  if (run.fixTarget != nullptr) run.fixTarget->Commit();
}

// Drops the corrected file: FixName stays as it was before the run.
void DiscardFixFile(RunState& run) {
  // The writer goes first: it must never write to a closed descriptor.
  run.fixFile.reset();
  if (run.fixTarget != nullptr) run.fixTarget->Discard();
}

// A fatal error in the scan leaves what was written so far, so that the user
// sees where the run stopped; one before it leaves FixName as it was.
void EndFixFileAfterFatalError(RunState& run) {
  if (run.fixFile == nullptr) return;
  if (run.scanStarted)
    CommitFixFile(run);
  else
    DiscardFixFile(run);
}

// The texts of a catalogue that cannot hold every game MAME lists, written
// where the catalogue phase stopped, then the fatal error that ends the run.
[[noreturn]] void ReportTooManyGames(Console& screen, const TooManyGames& error) {
  screen.Write("Sorry. Could not handle so many games.");
  screen.WriteLineEnd();
  screen.Write("This program could not handle more than about 3100 games.");
  screen.WriteLineEnd();
  screen.WriteLineEnd();
  throw FatalError("Not enough memory.", error.Hints());
}

// The phases of a normal run, in their fixed order. Returns the exit code;
// a fatal error or an input/output failure leaves by exception.
int RunPhases(RunState& run, int argc, char** argv) {
  Timer timer;
  timer.StartTimer();

  // The version alone needs no configuration; the usage screen shows
  // FixName and FixTag, so it waits for the configuration like a run.
  if (argc >= 2 && std::string_view(argv[1]) == "--version") {
    ShowVersion(run.screen);
    return 0;
  }

  const ConfigurationPlaces places{ExecutablePath(), GetEnvironment("LINEWARD_INI"),
                                   GetEnvironment("XDG_CONFIG_HOME"), GetEnvironment("HOME")};
  Configuration config = ReadConfiguration(FindConfigurationFile(places));

  // The shell has split and unquoted the command line already; an empty
  // first argument counts as none.
  if (argc < 2 || argv[1][0] == '\0') {
    ShowUsage(run.screen, config.settings);
    return 0;
  }
  const std::string cheatFileTyped = argv[1];
  std::string cheatFileName = cheatFileTyped;
  UpperCase(cheatFileName);
  if (IsUsageRequest(cheatFileName)) {
    ShowUsage(run.screen, config.settings);
    return 0;
  }

  const Settings& settings = config.settings;
  run.fixName = settings.fixName;
  if (!run.fixName.empty()) SetInterruptNote(StandingLine(run.fixName, FixStanding::kAsItWas));
  // An empty FixName (no [GLOBAL] section) creates no file; such a run ends
  // in the catalogue phase, which finds no MAME to ask.
  if (!settings.fixName.empty()) CheckNameConflict(settings.fixName, cheatFileTyped, cheatFileName);
  // A read failure names the file as typed, the name the system knows.
  std::unique_ptr<LineReader> cheatFile = LineReader::Open(cheatFileTyped, cheatFileTyped);
  if (cheatFile == nullptr) {
    throw FatalError("Could not open " + cheatFileName + " .",
                     {"cannot open the cheat file " + cheatFileTyped + ": " + SystemReason(errno)});
  }
  if (settings.fixName.empty()) {
    run.fixFile = std::make_unique<TextWriter>(-1, "", OutputStream::LineEnd::kCrLf, false);
  } else {
    // Only tested and prepared here: FixName itself changes when the run
    // has something to put there.
    std::string reason;
    run.fixTarget = ReplacedFile::Create(settings.fixName, reason);
    if (run.fixTarget == nullptr)
      throw FatalError("Could not create " + settings.fixName + " .",
                       {"cannot create the corrected file " + settings.fixName + ": " + reason});
    run.fixFile = std::make_unique<TextWriter>(run.fixTarget->fd(), settings.fixName,
                                               OutputStream::LineEnd::kCrLf, false);
    run.fixFile->SetOnHandOver(
        [&run](std::uint64_t buffer) { run.handedCounters.Record(buffer, run.counters); });
  }

  run.screen.WriteLineEnd();

  const ScanOptions scan_options = ReadScanOptions();
  Catalogue catalogue;
  try {
    BuildCatalogue(catalogue, config.exeList, settings, run.screen, ReadCatalogueEnvironment());
  } catch (const TooManyGames& error) {
    ReportTooManyGames(run.screen, error);
  }
  // Nothing needs the executables once the catalogue is built.
  config.exeList.clear();
  config.exeList.shrink_to_fit();

  run.statistics = std::make_unique<StatisticsDisplay>(run.screen, run.counters, cheatFileName);
  run.statistics->ShowStatistics();
  // Slow input (a pipe, a network file system) must not leave the screen
  // behind, while the line ends are looked for either; the scan takes this
  // over for its own reads.
  StatisticsDisplay& statistics = *run.statistics;
  cheatFile->SetBeforeRead([&statistics] { statistics.ShowPendingStatistics(); });
  run.scanStarted = true;
  if (run.fixTarget != nullptr) run.fixTarget->BeginWriting();
  // A byte order mark is no part of the first line; the corrected file
  // begins with it, as the cheat file does.
  if (cheatFile->SkipByteOrderMark()) run.fixFile->Write(LineReader::kByteOrderMark);
  // Every line of the corrected file ends as the cheat file's lines end, so
  // that `diff` between the two shows only what the check added.
  run.fixFile->SetLineEnd(cheatFile->IsUnixText() ? OutputStream::LineEnd::kLf
                                                  : OutputStream::LineEnd::kCrLf);
  ScanCheatFile(*cheatFile, *run.fixFile, config, catalogue, run.counters, *run.statistics,
                scan_options);
  ReportMissingGames(catalogue, settings, *run.fixFile, run.counters);
  cheatFile->Close();
  CommitFixFile(run);
  run.statistics->ShowFinalStatistics();

  run.screen.WriteLineEnd();
  run.screen.WriteLineEnd();
  run.screen.Write("Job done, in " + FormatElapsed(timer.ElapsedHundredths()) + ".");
  run.screen.WriteLineEnd();
  run.screen.Flush();
  return 0;
}

// The screen of a fatal error: the statistics as they stand when the header
// was shown, then a line end, "Error : " and the message, an empty line.
void ShowFatalError(RunState& run, const FatalError& error) {
  if (run.statistics != nullptr && run.statistics->header_shown())
    run.statistics->ShowFinalStatistics();
  run.screen.WriteLineEnd();
  run.screen.Write("Error : " + error.message());
  run.screen.WriteLineEnd();
  run.screen.WriteLineEnd();
  run.screen.Flush();
  run.fatalErrorShown = true;
  // What the short text cannot say goes to standard error, after the screen.
  for (const std::string& hint : error.hints()) std::cerr << "lineward: " << hint << '\n';
  std::cerr.flush();
}

// One line on standard error naming the file and the system's reason. The
// screen first ends as after a fatal error: the statistics as they stand
// when the header was shown, and a line end, so that the line does not land
// inside the statistics on a terminal and a log shows how far the run got.
void ReportIoFailure(RunState& run, const IoFailure& failure) {
  // A fatal error's text has ended the screen already (its corrected file
  // then failed to close): the statistics are not shown twice.
  if (!run.fatalErrorShown) {
    try {
      if (run.statistics != nullptr && run.statistics->header_shown())
        run.statistics->ShowFinalStatistics();
      run.screen.WriteLineEnd();
      run.screen.Flush();
    } catch (const IoFailure&) {
      // The screen itself may be what failed.
    }
  }
  std::cerr << "lineward: " << failure.what() << std::endl;
}

// The last line on standard error of an ending other than a normal one:
// whether FixName is as it was or the new corrected file.
void TellFixStanding(const RunState& run) {
  if (run.fixName.empty()) return;
  const FixStanding standing =
      run.fixTarget != nullptr ? run.fixTarget->standing() : FixStanding::kAsItWas;
  std::cerr << StandingLine(run.fixName, standing) << std::flush;
}

// The phases, and the endings that leave by exception, each of which ends
// with where the corrected file stands. Returns the exit code.
int RunToAnEnd(RunState& run, int argc, char** argv) {
  try {
    try {
      const int code = RunPhases(run, argc, argv);
      run.screen.Flush();
      return code;
    } catch (const FatalError& error) {
      // A write that failed behind the scan before the error ends the run
      // first, as it would have on the scan's own thread.
      if (run.fixFile != nullptr) run.fixFile->AwaitWritten();
      ShowFatalError(run, error);
      EndFixFileAfterFatalError(run);
      TellFixStanding(run);
      return 1;
    } catch (const std::bad_alloc&) {
      if (run.fixFile != nullptr) run.fixFile->AwaitWritten();
      // Whatever asked for the memory has let go of what it held by now.
      ShowFatalError(run, FatalError("Not enough memory.", {"the system refused memory"}));
      // Nothing says how far the file got: the previous one stays.
      if (run.fixFile != nullptr) DiscardFixFile(run);
      TellFixStanding(run);
      return 1;
    }
  } catch (const IoFailure& failure) {
    // A write that failed behind the scan came before whatever failed since.
    std::optional<IoFailure> first;
    if (run.fixFile != nullptr) {
      try {
        run.fixFile->AwaitWritten();
      } catch (const IoFailure& earlier) {
        first = earlier;
      }
      if (run.fixFile->failed_buffer()) {
        if (const RunCounters* counters = run.handedCounters.Find(*run.fixFile->failed_buffer()))
          run.counters = *counters;
      }
      DiscardFixFile(run);
    }
    ReportIoFailure(run, first ? *first : failure);
    TellFixStanding(run);
    return 2;
  }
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
  RunState run;
  return RunToAnEnd(run, argc, argv);
}

}  // namespace lineward
