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
//
// A line longer than a block comes in pieces. They are analysed here as
// they come (LongLine) and, for a report that writes the lines, put aside
// on the disk (SpoolFile), since what stands ahead of the line in the
// corrected file is known only at its end.

#include "check/cheat_file_scanner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/name_index.h"
#include "check/block_pipeline.h"
#include "check/line_analysis.h"
#include "check/long_line.h"
#include "check/name_suggestions.h"
#include "check/section_header.h"
#include "platform/spool_file.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

namespace {

// What a long line's game and header name keep: at least the longest name
// and the longest description that `catalogue` holds, so that the header
// test and the lookup see what they need, and at least kShownText
// characters, so that a report shows the same names whatever the blocks.
constexpr std::size_t kShownText = 255;
std::pair<std::size_t, std::size_t> LongestTexts(const Catalogue& catalogue) {
  std::size_t name = kShownText, description = kShownText;
  catalogue.ForEach([&](const GameEntry& game) {
    name = std::max(name, game.name.size());
    description = std::max(description, game.description.size());
  });
  return {name, std::max(description, kUnrecognisedGame.size())};
}

// The long-line state for `catalogue`, which is walked once for it.
LongLine LongLineFor(const Configuration& config, const Catalogue& catalogue) {
  const auto [name, description] = LongestTexts(catalogue);
  return LongLine(config, name, description);
}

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
        details_(report.wants_details()),
        spools_(report.writes_lines()),
        long_line_(LongLineFor(config, catalogue)) {
    if (details_) seen_index_.Reserve(catalogue.size());
  }

  // A block that holds a piece of a long line: the piece is analysed and
  // put aside; the last one merges the line, after a refresh.
  void TakePieces(const TextBlock& block) {
    if (!block.continues_line() && !block.open_end()) return;
    if (!in_long_line_) {
      long_line_.Begin();
      in_long_line_ = true;
    }
    TextLine piece;
    if (block.open_end())
      piece.text = block.text();
    else
      LineCursor(block).Next(piece);  // the line's last piece
    long_line_.Add(piece.text);
    if (spools_) spool_.Append(piece.text);
    if (block.open_end()) return;
    in_long_line_ = false;
    long_line_.End();
    statistics_.ShowStatistics();
    MergeLongLine();
  }

  // The analysed lines of `block`, in order, each after a refresh.
  void Merge(const TextBlock& block, const BlockAnalysis& analysis) {
    const FieldFinding* const fields = analysis.findings.data();
    std::size_t fields_begin = 0;
    for (const AnalysedLine& analysed : analysis.lines) {
      statistics_.ShowStatistics();
      MergeLine(analysed.In(block), analysed,
                std::span<const FieldFinding>(fields + fields_begin,
                                              analysed.findings_end - fields_begin));
      fields_begin = analysed.findings_end;
    }
  }

  // Sorts `line` by its kind and hands it to the report with what was found
  // about it; the analysis gave its kind and its field findings.
  void MergeLine(const TextLine& line, const AnalysedLine& analysed,
                 std::span<const FieldFinding> fields) {
    ++line_number_;
    found_.clear();
    switch (analysed.kind) {
      case LineKind::kSectionHeader:
        OpenHeader(SectionName(line.text, settings_));
        break;
      case LineKind::kCheat:
        MergeCheatLine(line, analysed);
        break;
      case LineKind::kEmpty:
      case LineKind::kComment:
        break;
    }
    // A report that writes no lines needs none without a finding.
    if (spools_ || !found_.empty() || !fields.empty())
      report_.Line(ScannedLine{line_number_, line, nullptr, found_, fields});
  }

  // The end of the file ends the last section.
  void EndLines() {
    found_.clear();
    EndSection();
    report_.EndLines(found_);
  }

 private:
  void MergeLongLine() {
    ++line_number_;
    found_.clear();
    switch (long_line_.kind()) {
      case LineKind::kSectionHeader:
        OpenHeader(long_line_.name());
        break;
      case LineKind::kCheat:
        if (section_cheats_ == 0) section_game_ = long_line_.game();
        PlaceCheatLine([&] { return SameGame(long_line_.game(), section_game_); },
                       [&] { return std::string_view(long_line_.game().text); },
                       long_line_.ignored(), long_line_.field_errors());
        break;
      case LineKind::kEmpty:
      case LineKind::kComment:
        break;
    }
    const std::string_view nothing = "";
    report_.Line(ScannedLine{line_number_, TextLine{nothing, nothing}, spools_ ? &spool_ : nullptr,
                             found_, long_line_.findings()});
  }

  // The MaxCheatByGame test of the section that ends here (at a header, or
  // at the end of the file); a negative limit turns it off.
  void EndSection() {
    const int32_t limit = settings_.maxCheatByGame;
    if (section_cheats_ < 0 || limit < 0 || section_cheats_ <= limit) return;
    // The next header's section takes the place of this one's game.
    ended_game_.assign(section_game_.text);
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
    section_game_ = GameName{};
    ++counters_.gamesFound;
  }

  // The first cheat line after a header names the section's game
  // (section_game_): the header test, the wanted test and the removal from
  // the catalogue.
  void OpenSection() {
    // One lookup serves the header test, the wanted test and the removal.
    // A name longer than every name held is none of them.
    const GameEntry* game =
        section_game_.whole() ? catalogue_.FindGame(section_game_.text) : nullptr;
    corrected_name_.assign(section_name_);
    if (!CheckSectionName(game, corrected_name_, settings_)) {
      ++counters_.badGameNames;
      if (game == nullptr) {
        AddUnknownGame();
      } else {
        Finding& finding = Add(FindingKind::kBadHeader, section_line_);
        finding.game = section_game_.text;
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
      const std::string game_named =
          section_game_.whole()
              ? "the game \"" + section_game_.text + "\""
              : "a game of " + Decimal(static_cast<long long>(section_game_.size)) + " characters";
      throw FatalError("Unexpected game.",
                       {"line " + Decimal(line_number_) + " of the cheat file names " + game_named +
                        ", which MAME does not list (with SectionMatch off, every game must be "
                        "one of MAME's)"});
    }
    if (!IsWanted(game->isNeoGeo, settings_)) {
      ++counters_.unwantedGames;
      Finding& finding = Add(FindingKind::kUnwantedGame, section_line_);
      finding.game = section_game_.text;
      finding.neo_geo = game->isNeoGeo;
    }
    if (details_) NoteSection(game->name);
    catalogue_.RemoveGame(section_game_.text);
  }

  // A header of a game that the catalogue does not hold, with the details
  // when the report shows them: the line of the game's earlier section, or
  // else the names close to it.
  void AddUnknownGame() {
    Finding& finding = Add(FindingKind::kUnknownGame, section_line_);
    finding.game = section_game_.text;
    finding.header_name = section_name_;
    finding.description = kUnrecognisedGame;
    // A name longer than every name held is close to none of them.
    if (!details_ || !section_game_.whole()) return;
    const std::string_view game = section_game_.text;
    const uint32_t seen = seen_index_.Find(
        NameIndex::Hash(game), [&](uint32_t at) { return sections_seen_[at].game == game; });
    if (seen != NameIndex::kNone) {
      // A game of MAME's, which the file holds twice.
      finding.earlier_section = sections_seen_[seen].line;
      return;
    }
    Suggestions().Suggest(section_game_.text, close_names_);
    finding.suggestions = close_names_;
  }

  // The current section is `game`'s, which the catalogue keeps where it was
  // once removed.
  void NoteSection(std::string_view game) {
    seen_index_.Emplace(
        NameIndex::Hash(game), [&](uint32_t at) { return sections_seen_[at].game == game; },
        [&] {
          sections_seen_.push_back(SeenSection{game, section_line_});
          return static_cast<uint32_t>(sections_seen_.size() - 1);
        });
  }

  // Made at the first unknown game, from the games left in the catalogue
  // and those whose sections took them out.
  NameSuggestions& Suggestions() {
    if (!suggestions_) {
      std::vector<std::string_view> names;
      names.reserve(catalogue_.size() + sections_seen_.size());
      catalogue_.ForEach([&names](const GameEntry& game) { names.push_back(game.name); });
      for (const SeenSection& seen : sections_seen_) names.push_back(seen.game);
      suggestions_.emplace(names);
    }
    return *suggestions_;
  }

  // Whether the cheat line `line` is of the section's game.
  bool IsOfSectionGame(std::string_view line) const {
    if (section_game_.whole()) return IsCheatOfGame(line, section_game_.text, settings_);
    const std::string_view game = CheatGameText(line, settings_);
    return game.size() == section_game_.size && GameNameHash(game) == section_game_.hash;
  }

  // What a cheat line's place in the file decides, once section_game_
  // holds its game if it opens a section: the section it opens, or whether
  // it is misplaced (a finding); and the counters. `of_section_game()`
  // tells whether the line is of the section's game, `game()` the line's
  // game.
  template <class OfSectionGame, class Game>
  void PlaceCheatLine(OfSectionGame of_section_game, Game game, bool ignored,
                      int64_t field_errors) {
    if (section_cheats_ == 0) {
      OpenSection();
      last_misplaced_ = false;
    } else if (section_cheats_ > 0) {
      last_misplaced_ = !of_section_game();
      if (last_misplaced_) {
        Finding& finding = Add(FindingKind::kMisplaced, line_number_);
        finding.game = game();
        finding.section_game = section_game_.text;
        ++counters_.errorsFound;
      }
    }
    ++counters_.correctCheats;
    ++counters_.totalCheats;
    // Lines before the first header belong to no section.
    if (section_cheats_ >= 0) ++section_cheats_;

    if (ignored) {
      --counters_.correctCheats;
      ++counters_.ignoredCheats;
    }
    counters_.errorsFound += field_errors;
  }

  void MergeCheatLine(const TextLine& cheat_line, const AnalysedLine& analysed) {
    const std::string_view line = cheat_line.text;
    if (section_cheats_ == 0) {
      CheatGameName(line, settings_, section_game_.text);
      section_game_.size = section_game_.text.size();
    }
    // A line of the game of the line before it is placed as that one is.
    PlaceCheatLine(
        [&] { return analysed.game_as_before ? !last_misplaced_ : IsOfSectionGame(line); },
        [&] {
          CheatGameName(line, settings_, misplaced_game_);
          return std::string_view(misplaced_game_);
        },
        analysed.ignored, analysed.field_errors);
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
  const bool spools_;   // the report writes the lines: a long one is put aside
  std::optional<NameSuggestions> suggestions_;
  // The line longer than a block that is being read, if any.
  LongLine long_line_;
  SpoolFile spool_;
  bool in_long_line_ = false;
  int64_t line_number_ = 0;      // of the line being scanned, from 1
  int64_t section_cheats_ = -1;  // cheat lines since the last header; -1 before the first
  int64_t section_line_ = 0;     // the current header's line
  std::string section_name_;     // the current header's name
  std::string corrected_name_;   // the header's name, or what the header test put in its place
  GameName section_game_;        // the game of the section's first cheat line
  std::string ended_game_;       // the game of the section that the current line ends
  std::string misplaced_game_;   // the game of the current line when misplaced
  bool last_misplaced_ = false;  // the section's last cheat line is of another game
  std::vector<Finding> found_;   // what the scan found about the current line
  std::vector<std::string_view> close_names_;
  // The header line of each game's section, for the details of a later one.
  struct SeenSection {
    std::string_view game;
    int64_t line;
  };
  std::vector<SeenSection> sections_seen_;
  NameIndex seen_index_;  // game -> its place in sections_seen_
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
      scanner.TakePieces(*block);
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
