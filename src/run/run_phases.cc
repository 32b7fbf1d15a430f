#include "run/run_phases.h"

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_builder.h"
#include "check/cheat_file_scanner.h"
#include "check/missing_games_report.h"
#include "config/configuration_reader.h"
#include "config/configuration_search.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/replaced_file.h"
#include "platform/signals.h"
#include "report/fix_file_report.h"
#include "report/report_pair.h"
#include "report/tool_report.h"
#include "run/catalogue_screen.h"
#include "run/name_conflict.h"
#include "run/scan_environment.h"
#include "run/timing.h"
#include "run/usage_screen.h"
#include "util/fatal_error.h"
#include "util/io_failure.h"
#include "util/text.h"

namespace lineward {

namespace {

// A cheat file named as typed, and as the screen and the messages show it.
struct CheatFileName {
  explicit CheatFileName(const std::string& name) : typed(name), shown(name) { UpperCase(shown); }
  std::string typed;
  std::string shown;
};

// A read failure names the file as typed, the name the system knows.
std::unique_ptr<LineReader> OpenCheatFile(const CheatFileName& name) {
  std::unique_ptr<LineReader> file = LineReader::Open(name.typed, name.typed);
  if (file == nullptr)
    throw FatalError("Could not open " + name.shown + " .",
                     {"cannot open the cheat file " + name.typed + ": " + SystemReason(errno)});
  return file;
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

void FillCatalogue(RunState& run, Configuration& config, Catalogue& catalogue) {
  try {
    CatalogueScreen progress(run.screen);
    BuildCatalogue(catalogue, config.exeList, config.settings, progress,
                   ReadCatalogueEnvironment());
  } catch (const TooManyGames& error) {
    ReportTooManyGames(run.screen, error);
  }
  // Nothing needs the executables once the catalogue is built.
  config.exeList.clear();
  config.exeList.shrink_to_fit();
}

// The statistics of a new file on the screen, its counters at 0.
void ShowStatisticsHeader(RunState& run, const CheatFileName& name, LineReader& cheatFile) {
  run.counters = RunCounters{};
  run.statistics = std::make_unique<StatisticsDisplay>(run.screen, run.counters, name.shown);
  run.statistics->ShowStatistics();
  // Slow input (a pipe, a network file system) must not leave the screen
  // behind, while the line ends are looked for either; the scan takes this
  // over for its own reads.
  StatisticsDisplay& statistics = *run.statistics;
  cheatFile.SetBeforeRead([&statistics] { statistics.ShowPendingStatistics(); });
}

// The scan of one cheat file into `report`, its missing games after it.
void CheckOneFile(RunState& run, const Configuration& config, Catalogue& catalogue,
                  const CheatFileName& name, LineReader& cheatFile, Report& report,
                  const ScanOptions& options) {
  report.BeginFile(name.typed);
  ScanCheatFile(cheatFile, report, config, catalogue, run.counters, *run.statistics, options);
  ReportMissingGames(catalogue, config.settings, report, run.counters);
  report.EndFile(run.counters);
}

// A copy of `catalogue` that the scan of one more file may take games out of.
std::unique_ptr<Catalogue> CopyOf(const Catalogue& catalogue) {
  auto copy = std::make_unique<Catalogue>();
  copy->Reserve(catalogue.size());
  catalogue.ForEach([&copy](const GameEntry& game) { copy->Insert(game); });
  return copy;
}

// --check: every file against the same catalogue, in order; nothing
// written but the report. Exit status 3 when a file had a finding.
int CheckCheatFiles(RunState& run, Configuration& config, const CommandLine& line) {
  std::vector<CheatFileName> names;
  std::vector<std::unique_ptr<LineReader>> files;
  for (const std::string& typed : line.files) {
    names.emplace_back(typed);
    files.push_back(OpenCheatFile(names.back()));
  }
  run.screen.WriteLineEnd();
  const ScanOptions options = ReadScanOptions();
  Catalogue catalogue;
  FillCatalogue(run, config, catalogue);
  const std::unique_ptr<ToolReport> report =
      MakeToolReport(line.report.value_or(ReportFormat::kGnu), run.standard_output, config);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The last file may use up the catalogue itself.
    const std::unique_ptr<Catalogue> copy = i + 1 < files.size() ? CopyOf(catalogue) : nullptr;
    ShowStatisticsHeader(run, names[i], *files[i]);
    files[i]->SkipByteOrderMark();
    CheckOneFile(run, config, copy != nullptr ? *copy : catalogue, names[i], *files[i], *report,
                 options);
    files[i]->Close();
  }
  report->Finish();
  run.standard_output.Flush();
  return report->found_any() ? 3 : 0;
}

// The check of the first cheat file into the corrected file, with the
// findings on standard output too when --report names a format.
int FixCheatFile(RunState& run, Configuration& config, const CommandLine& line,
                 const Timer& timer) {
  if (line.files.size() > 1) {
    std::string ignored;
    for (std::size_t i = 1; i < line.files.size(); ++i)
      ignored += (i > 1 ? ", " : "") + line.files[i];
    std::cerr << "lineward: without --check only the first cheat file is checked; ignored: "
              << ShowControls(ignored) << std::endl;
  }
  const Settings& settings = config.settings;
  run.fixName = settings.fixName;
  if (!run.fixName.empty()) SetInterruptNote(StandingLine(run.fixName, FixStanding::kAsItWas));
  const CheatFileName name(line.files.front());
  if (!settings.fixName.empty()) CheckNameConflict(settings.fixName, name.typed, name.shown);
  const std::unique_ptr<LineReader> cheatFile = OpenCheatFile(name);
  run.fixFile = std::make_unique<CorrectedFile>(settings);
  run.fixFile->KeepCountersAtHandOver(run.counters);

  run.screen.WriteLineEnd();
  const ScanOptions options = ReadScanOptions();
  Catalogue catalogue;
  FillCatalogue(run, config, catalogue);

  ShowStatisticsHeader(run, name, *cheatFile);
  run.fixFile->BeginWriting();
  // Every line of the corrected file ends as the cheat file's lines end, so
  // that `diff` between the two shows only what the check added.
  TextWriter& fixWriter = run.fixFile->writer();
  // A byte order mark is no part of the first line; the corrected file
  // begins with it, as the cheat file does.
  if (cheatFile->SkipByteOrderMark()) fixWriter.Write(LineReader::kByteOrderMark);
  fixWriter.SetLineEnd(cheatFile->IsUnixText() ? OutputStream::LineEnd::kLf
                                               : OutputStream::LineEnd::kCrLf);
  FixFileReport fixReport(fixWriter, config);
  std::unique_ptr<ToolReport> toolReport;
  std::optional<ReportPair> both;
  if (line.report) {
    toolReport = MakeToolReport(*line.report, run.standard_output, config);
    both.emplace(fixReport, *toolReport);
  }
  CheckOneFile(run, config, catalogue, name, *cheatFile,
               both ? static_cast<Report&>(*both) : fixReport, options);
  cheatFile->Close();
  run.fixFile->Commit();
  if (toolReport != nullptr) {
    toolReport->Finish();
    run.standard_output.Flush();
    return 0;
  }
  run.statistics->ShowFinalStatistics();
  run.screen.WriteLineEnd();
  run.screen.WriteLineEnd();
  run.screen.Write("Job done, in " + FormatElapsed(timer.ElapsedHundredths()) + ".");
  run.screen.WriteLineEnd();
  run.screen.Flush();
  return 0;
}

}  // namespace

RunState::RunState(bool findings_on_stdout)
    : findings_on_stdout(findings_on_stdout),
      nowhere(-1, "", false),
      screen(findings_on_stdout ? nowhere : standard_output) {
  // A report of a large database can be many megabytes.
  if (findings_on_stdout) standard_output.WriteBehindIntoAFile();
}

int RunPhases(RunState& run, const CommandLine& line) {
  Timer timer;
  timer.StartTimer();
  const ConfigurationPlaces places{ExecutablePath(), GetEnvironment("LINEWARD_INI"),
                                   GetEnvironment("XDG_CONFIG_HOME"), GetEnvironment("HOME")};
  Configuration config = ReadConfiguration(FindConfigurationFile(places));
  // The usage screen shows FixName and FixTag, so it waits for the
  // configuration like a run.
  if (line.files.empty() || line.files.front() == "/?") {
    ShowUsage(run.standard_output, config.settings);
    run.standard_output.Flush();
    return 0;
  }
  return line.check ? CheckCheatFiles(run, config, line) : FixCheatFile(run, config, line, timer);
}

}  // namespace lineward
