// The scan of the cheat database: every line of it, in order, goes to the
// report with what was found about it: the field findings, a misplaced
// line, and the findings of a section (too many cheats, its header, an
// unknown or unwanted game). A section runs from one header to the next;
// its first cheat line names its game.
//
// The work that needs nothing but the line itself (its kind, the field
// checks, the Ignore rule) is done ahead, block by block, by LineAnalyser,
// on worker threads when the file is large (BlockPipeline). Everything
// that depends on the order of the lines is done here, on the calling
// thread, line after line: the sections, the catalogue, the counters and
// the refreshes, so that the result is the same however many threads
// analyse.

#include "check/cheat_file_scanner.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/block_pipeline.h"
#include "check/line_analysis.h"
#include "check/name_suggestions.h"
#include "check/section_header.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

namespace {

// One pass over the cheat file in order: the state of the current section.
class Scanner {
 public:
  Scanner(Report& report, const Configuration& config, Catalogue& catalogue, RunCounters& counters,
          StatisticsView& statistics)
      : report_(report),
        settings_(config.settings),
        catalogue_(catalogue),
        counters_(counters),
        statistics_(statistics),
        details_(report.wants_details()) {
    section_name_.reserve(kMaxString);
    corrected_name_.reserve(kMaxString);
    section_game_.reserve(kMaxString);
  }

  // The analysed lines of `block`, in order, each after a refresh.
  void Merge(const TextBlock& block, const BlockAnalysis& analysis) {
    const Finding* const fields = analysis.findings.data();
    std::size_t fields_begin = 0;
    for (const AnalysedLine& analysed : analysis.lines) {
      statistics_.ShowStatistics();
      MergeLine(
          analysed.In(block), analysed,
          std::span<const Finding>(fields + fields_begin, analysed.findings_end - fields_begin));
      fields_begin = analysed.findings_end;
    }
  }

  // Sorts `line` by its kind and hands it to the report with what was found
  // about it; the analysis gave its kind and its field findings.
  void MergeLine(const TextLine& line, const AnalysedLine& analysed,
                 std::span<const Finding> fields) {
    ++line_number_;
    found_.clear();
    switch (analysed.kind) {
      case LineKind::kSectionHeader:
        OpenHeader(analysed.Name(line));
        break;
      case LineKind::kCheat:
        MergeCheatLine(line, analysed);
        break;
      case LineKind::kEmpty:
      case LineKind::kComment:
        break;
    }
    report_.Line(ScannedLine{line_number_, line, found_, fields});
  }

  // The end of the file ends the last section.
  void EndLines() {
    found_.clear();
    EndSection();
    report_.EndLines(found_);
  }

 private:
  // The MaxCheatByGame test of the section that ends here (at a header, or
  // at the end of the file); a negative limit turns it off.
  void EndSection() {
    const int32_t limit = settings_.maxCheatByGame;
    if (section_cheats_ < 0 || limit < 0 || section_cheats_ <= limit) return;
    // The next header's section takes the place of this one's game.
    ended_game_.assign(section_game_);
    Finding& finding = Add(FindingKind::kTooManyCheats, section_line_);
    finding.game = ended_game_;
    finding.cheats = section_cheats_;
    finding.limit = limit;
    ++counters_.errorsFound;
  }

  // `name` is the header's SectionName.
  void OpenHeader(std::string_view name) {
    EndSection();
    section_cheats_ = 0;
    section_line_ = line_number_;
    section_name_.assign(name);
    section_game_.clear();
    ++counters_.gamesFound;
  }

  // The first cheat line after a header names the section's game: the
  // header test, the wanted test and the removal from the catalogue.
  // `game_text` is the line's CheatGameText, found by the analysis.
  void OpenSection(std::string_view game_text) {
    CheatGameName(game_text, settings_, section_game_);
    // One lookup serves the header test, the wanted test and the removal.
    const GameEntry* game = catalogue_.FindGame(section_game_);
    corrected_name_.assign(section_name_);
    if (!CheckSectionName(game, corrected_name_, settings_)) {
      ++counters_.badGameNames;
      if (game == nullptr) {
        AddUnknownGame();
      } else {
        Finding& finding = Add(FindingKind::kBadHeader, section_line_);
        finding.game = section_game_;
        finding.header_name = section_name_;
        finding.description = corrected_name_;
      }
    }
    // With SectionMatch on, a game the catalogue does not hold ends here;
    // with it off nothing replaced the name, and such a game is fatal.
    if (corrected_name_ == kUnrecognisedGame) return;
    if (game == nullptr) {
      // The corrected file ends with the lines before this one.
      report_.EndBlock();
      throw FatalError("Unexpected game.", {"line " + Decimal(line_number_) +
                                            " of the cheat file names the game \"" + section_game_ +
                                            "\", which MAME does not list (with SectionMatch off, "
                                            "every game must be one of MAME's)"});
    }
    if (!IsWanted(game->isNeoGeo, settings_)) {
      ++counters_.unwantedGames;
      Finding& finding = Add(FindingKind::kUnwantedGame, section_line_);
      finding.game = section_game_;
      finding.neo_geo = game->isNeoGeo;
    }
    catalogue_.RemoveGame(section_game_);
    if (details_) sections_seen_.emplace(section_game_, section_line_);
  }

  // A header of a game that the catalogue does not hold, with the details
  // when the report shows them: the line of the game's earlier section, or
  // else the names close to it.
  void AddUnknownGame() {
    Finding& finding = Add(FindingKind::kUnknownGame, section_line_);
    finding.game = section_game_;
    finding.header_name = section_name_;
    finding.description = kUnrecognisedGame;
    if (!details_) return;
    const auto seen = sections_seen_.find(section_game_);
    if (seen != sections_seen_.end()) {
      // A game of MAME's, which the file holds twice.
      finding.earlier_section = seen->second;
      return;
    }
    Suggestions().Suggest(section_game_, close_names_);
    finding.suggestions = close_names_;
  }

  // Made at the first unknown game, from the games left in the catalogue
  // and those whose sections took them out.
  NameSuggestions& Suggestions() {
    if (!suggestions_) {
      std::vector<std::string_view> names;
      names.reserve(catalogue_.size() + sections_seen_.size());
      catalogue_.ForEach([&names](const GameEntry& game) { names.push_back(game.name); });
      for (const auto& [game, line] : sections_seen_) names.push_back(game);
      suggestions_.emplace(names);
    }
    return *suggestions_;
  }

  void MergeCheatLine(const TextLine& cheat_line, const AnalysedLine& analysed) {
    if (section_cheats_ == 0) {
      OpenSection(analysed.Name(cheat_line));
      last_misplaced_ = false;
    } else if (section_cheats_ > 0) {
      // A line of the game of the line before it is placed as that one is.
      last_misplaced_ = analysed.game_as_before
                            ? last_misplaced_
                            : !IsCheatOfGame(cheat_line.text, section_game_, settings_);
      if (last_misplaced_) {
        Finding& finding = Add(FindingKind::kMisplaced, line_number_);
        finding.game = analysed.Name(cheat_line);
        finding.section_game = section_game_;
        ++counters_.errorsFound;
      }
    }
    ++counters_.correctCheats;
    ++counters_.totalCheats;
    // Lines before the first header belong to no section.
    if (section_cheats_ >= 0) ++section_cheats_;

    if (analysed.ignored) {
      --counters_.correctCheats;
      ++counters_.ignoredCheats;
    }
    counters_.errorsFound += analysed.field_errors;
  }

  Finding& Add(FindingKind kind, int64_t line) {
    Finding& finding = found_.emplace_back();
    finding.kind = kind;
    finding.line = line;
    return finding;
  }

  Report& report_;
  const Settings& settings_;
  Catalogue& catalogue_;
  RunCounters& counters_;
  StatisticsView& statistics_;
  const bool details_;  // the report shows the details of unknown games
  std::optional<NameSuggestions> suggestions_;
  int64_t line_number_ = 0;      // of the line being scanned, from 1
  int64_t section_cheats_ = -1;  // cheat lines since the last header; -1 before the first
  int64_t section_line_ = 0;     // the current header's line
  std::string section_name_;     // the current header's name
  std::string corrected_name_;   // the header's name, or what the header test put in its place
  std::string section_game_;     // the game of the section's first cheat line
  std::string ended_game_;       // the game of the section that the current line ends
  bool last_misplaced_ = false;  // the section's last cheat line is of another game
  std::vector<Finding> found_;   // what the scan found about the current line
  std::vector<std::string_view> close_names_;
  // The header line of each game's section, for the details of a later one.
  std::unordered_map<std::string, int64_t> sections_seen_;
};

}  // namespace

void ScanCheatFile(LineReader& cheatFile, Report& report, const Configuration& config,
                   Catalogue& catalogue, RunCounters& counters, StatisticsView& statistics,
                   const ScanOptions& options) {
  if (options.block_size != 0) cheatFile.SetBlockSize(options.block_size);
  const LineAnalyser analyser(config);
  Scanner scanner(report, config, catalogue, counters, statistics);
  BlockAnalysis rest;  // lines past the bounds of a block's analysis
  bool any_line = false;
  {
    BlockPipeline blocks(cheatFile, analyser, statistics, options.threads);
    const TextBlock* block = nullptr;
    const BlockAnalysis* analysis = nullptr;
    while (blocks.Next(block, analysis)) {
      any_line = true;
      scanner.Merge(*block, *analysis);
      for (std::size_t end = analysis->end; end < block->text().size(); end = rest.end) {
        analyser.Analyse(*block, end, rest);
        scanner.Merge(*block, rest);
      }
      report.EndBlock();
    }
  }
  // An empty file still gives one empty output line.
  if (!any_line) {
    statistics.ShowStatistics();
    const std::string_view nothing = "";
    scanner.MergeLine(TextLine{nothing, nothing}, AnalysedLine{}, {});
  }
  scanner.EndLines();
  statistics.ShowStatistics();
}

}  // namespace lineward
