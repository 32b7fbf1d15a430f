// The scan of the cheat database: every line is copied into the corrected
// file, in order and unchanged, with the diagnostics written ahead of it on
// the same line (messages, then the tag) or above it on lines of their own
// (too-much, corrected header, unwanted game). A section runs from one
// header to the next; its first cheat line names its game.
//
// The work that needs nothing but the line itself (its kind, the field
// checks, the Ignore rule) is done ahead, block by block, by LineAnalyser,
// on worker threads when the file is large (BlockPipeline). Everything
// that depends on the order of the lines is done here, on the calling
// thread, line after line: the sections, the catalogue, the counters, the
// refreshes and the corrected file, so that the result is the same however
// many threads analyse. A run of lines that stand in the corrected file
// exactly as they were read is copied from the block in one piece.
//
// A line longer than a block comes in pieces. They are analysed here as
// they come (LongLine) and put aside on the disk (SpoolFile), since what
// stands ahead of the line in the corrected file is known only at its end.

#include "check/cheat_file_scanner.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "check/block_pipeline.h"
#include "check/line_analysis.h"
#include "check/long_line.h"
#include "check/section_header.h"
#include "platform/spool_file.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

namespace {

// Writes `n` in decimal without building a string.
void WriteDecimal(OutputStream& out, int64_t n) {
  char digits[20];  // "-9223372036854775808"
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  out.Write(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

// The longest name and the longest description that `catalogue` holds.
std::pair<std::size_t, std::size_t> LongestTexts(const Catalogue& catalogue) {
  std::size_t name = 0, description = 0;
  catalogue.ForEach([&](const GameEntry& game) {
    name = std::max(name, game.name.size());
    description = std::max(description, game.description.size());
  });
  return {name, std::max(description, kUnrecognisedGame.size())};
}

// One pass over the cheat file in order: the state of the current section,
// and the lines held back for one copy.
class Scanner {
 public:
  Scanner(TextWriter& fix_file, const Configuration& config, Catalogue& catalogue,
          RunCounters& counters, StatisticsView& statistics)
      : fix_file_(fix_file),
        settings_(config.settings),
        catalogue_(catalogue),
        counters_(counters),
        statistics_(statistics),
        long_line_(config, LongestTexts(catalogue).first, LongestTexts(catalogue).second) {}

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
    spool_.Append(piece.text);
    if (block.open_end()) return;
    in_long_line_ = false;
    long_line_.End();
    statistics_.ShowStatistics();
    MergeLongLine();
  }

  // The analysed lines of `block`, in order, each after a refresh.
  void Merge(const TextBlock& block, const BlockAnalysis& analysis) {
    const char* const messages = analysis.messages.data();
    std::size_t messages_begin = 0;
    for (const AnalysedLine& analysed : analysis.lines) {
      statistics_.ShowStatistics();
      MergeLine(
          analysed.In(block), analysed,
          std::string_view(messages + messages_begin, analysed.messages_end - messages_begin));
      messages_begin = analysed.messages_end;
    }
  }

  // Sorts `line` by its kind and copies it with its diagnostics; the
  // analysis gave its kind and its field messages.
  void MergeLine(const TextLine& line, const AnalysedLine& analysed, std::string_view messages) {
    ++line_number_;
    switch (analysed.kind) {
      case LineKind::kSectionHeader:
        OpenHeader(SectionName(line.text, settings_));
        CopyLine(line, analysed.as_read);
        return;
      case LineKind::kCheat:
        MergeCheatLine(line, analysed, messages);
        return;
      case LineKind::kEmpty:
      case LineKind::kComment:
        CopyLine(line, analysed.as_read);
        return;
    }
  }

  // Writes the lines held back for one copy; called before anything else
  // is written, and before the block that holds them is read into again.
  void FlushCopy() {
    if (copy_begin_ == copy_end_) return;
    fix_file_.Write(
        std::string_view(copy_begin_, static_cast<std::size_t>(copy_end_ - copy_begin_)));
    copy_begin_ = copy_end_ = nullptr;
  }

  // The MaxCheatByGame test of the section that ends here (at a header, or
  // at the end of the file); a negative limit turns it off.
  void EndSection() {
    const int32_t limit = settings_.maxCheatByGame;
    if (section_cheats_ < 0 || limit < 0 || section_cheats_ <= limit) return;
    FlushCopy();
    fix_file_.Write(settings_.fixTag);
    fix_file_.Write("Too much cheats : remove ");
    WriteDecimal(fix_file_, section_cheats_ - limit);
    fix_file_.Write(" cheats.");
    fix_file_.WriteLineEnd();
    ++counters_.errorsFound;
  }

 private:
  void MergeLongLine() {
    ++line_number_;
    switch (long_line_.kind()) {
      case LineKind::kSectionHeader:
        OpenHeader(long_line_.name());
        WriteSpooledLine();
        return;
      case LineKind::kCheat: {
        if (section_cheats_ == 0) section_game_ = long_line_.game();
        const bool tag_line =
            PlaceCheatLine([&] { return SameGame(long_line_.game(), section_game_); },
                           long_line_.ignored(), long_line_.field_errors());
        FlushCopy();
        fix_file_.Write(long_line_.messages());
        if (tag_line) fix_file_.Write(settings_.fixTag);
        WriteSpooledLine();
        return;
      }
      case LineKind::kEmpty:
      case LineKind::kComment:
        WriteSpooledLine();
        return;
    }
  }

  void WriteSpooledLine() {
    FlushCopy();
    spool_.CopyTo(fix_file_);
    fix_file_.WriteLineEnd();
  }

  // `name` is the header's SectionName.
  void OpenHeader(std::string_view name) {
    EndSection();
    section_cheats_ = 0;
    section_name_.assign(name);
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
    if (!CheckSectionName(game, section_name_, settings_)) {
      ++counters_.badGameNames;
      FlushCopy();
      // The proposed header always begins with "; ", whatever the comment
      // character.
      fix_file_.Write(settings_.fixTag);
      fix_file_.Write("; ");
      fix_file_.Write(settings_.sectionOpen);
      fix_file_.Write(' ');
      fix_file_.Write(section_name_);
      fix_file_.Write(' ');
      fix_file_.Write(settings_.sectionClose);
      fix_file_.WriteLineEnd();
    }
    // With SectionMatch on, a game the catalogue does not hold ends here;
    // with it off nothing replaced the name, and such a game is fatal.
    if (section_name_ == kUnrecognisedGame) return;
    if (game == nullptr) {
      // The corrected file ends with the lines before this one.
      FlushCopy();
      const std::string game_named =
          section_game_.whole() ? "the game \"" + section_game_.text + "\""
                                : "a game of " + std::to_string(section_game_.size) + " characters";
      throw FatalError(
          "Unexpected game.",
          {"line " + std::to_string(line_number_) + " of the cheat file names " + game_named +
           ", which MAME does not list (with SectionMatch off, every game must be "
           "one of MAME's)"});
    }
    if (!IsWanted(game->isNeoGeo, settings_)) {
      ++counters_.unwantedGames;
      FlushCopy();
      fix_file_.Write(settings_.fixTag);
      fix_file_.Write(" Unwanted game.");
      fix_file_.WriteLineEnd();
    }
    catalogue_.RemoveGame(section_game_.text);
  }

  // Whether the cheat line `line` is of the section's game.
  bool IsOfSectionGame(std::string_view line) const {
    if (section_game_.whole()) return IsCheatOfGame(line, section_game_.text, settings_);
    const std::string_view game = CheatGameText(line, settings_);
    return game.size() == section_game_.size && GameNameHash(game) == section_game_.hash;
  }

  // What a cheat line's place in the file decides, once section_game_
  // holds its game if it opens a section: the section it opens, or whether
  // it is misplaced ("Misplaced / " is written then); and the counters.
  // True when the line takes the tag. `of_section_game()` tells whether
  // the line is of the section's game.
  template <class OfSectionGame>
  bool PlaceCheatLine(OfSectionGame of_section_game, bool ignored, int64_t field_errors) {
    bool tag_line = false;
    if (section_cheats_ == 0) {
      OpenSection();
      last_misplaced_ = false;
    } else if (section_cheats_ > 0) {
      last_misplaced_ = !of_section_game();
      if (last_misplaced_) {
        FlushCopy();
        fix_file_.Write("Misplaced / ");
        ++counters_.errorsFound;
        tag_line = true;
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
    return tag_line || field_errors != 0;
  }

  void MergeCheatLine(const TextLine& cheat_line, const AnalysedLine& analysed,
                      std::string_view messages) {
    const std::string_view line = cheat_line.text;
    if (section_cheats_ == 0) {
      CheatGameName(line, settings_, section_game_.text);
      section_game_.size = section_game_.text.size();
    }
    // A line of the game of the line before it is placed as that one is.
    const bool tag_line = PlaceCheatLine(
        [&] { return analysed.game_as_before ? !last_misplaced_ : IsOfSectionGame(line); },
        analysed.ignored, analysed.field_errors);
    if (messages.empty() && !tag_line) {
      CopyLine(cheat_line, analysed.as_read);
      return;
    }
    FlushCopy();
    fix_file_.Write(messages);
    if (tag_line) fix_file_.Write(settings_.fixTag);
    WriteLine(line);
  }

  // Writes `line` and a line end, with nothing ahead of it: held back for
  // one copy with the lines around it when its bytes in the block are
  // exactly what would be written (`as_read`). The lines held back always
  // fit in the room left in the corrected file's buffer, so the file is
  // written at the same lines (and a failure to write it met at the same
  // line) as if every line were written on its own.
  void CopyLine(const TextLine& line, bool as_read) {
    if (!as_read) {
      FlushCopy();
      WriteLine(line.text);
      return;
    }
    if (copy_end_ != line.whole.data()) {
      FlushCopy();
      copy_begin_ = copy_end_ = line.whole.data();
    }
    const std::size_t held = static_cast<std::size_t>(copy_end_ - copy_begin_);
    if (held + line.whole.size() >= fix_file_.room()) {
      FlushCopy();
      WriteLine(line.text);
      return;
    }
    copy_end_ += line.whole.size();
  }

  void WriteLine(std::string_view line) {
    fix_file_.Write(line);
    fix_file_.WriteLineEnd();
  }

  TextWriter& fix_file_;
  const Settings& settings_;
  Catalogue& catalogue_;
  RunCounters& counters_;
  StatisticsView& statistics_;
  int64_t line_number_ = 0;      // of the line being scanned, from 1
  int64_t section_cheats_ = -1;  // cheat lines since the last header; -1 before the first
  std::string section_name_;     // the current header's name, or its correction
  GameName section_game_;        // the game of the section's first cheat line
  bool last_misplaced_ = false;  // the section's last cheat line is of another game
  // The line longer than a block that is being read, if any.
  LongLine long_line_;
  SpoolFile spool_;
  bool in_long_line_ = false;
  // Lines of the current block held back to be written in one piece.
  const char* copy_begin_ = nullptr;
  const char* copy_end_ = nullptr;
};

}  // namespace

void ScanCheatFile(LineReader& cheatFile, TextWriter& fixFile, const Configuration& config,
                   Catalogue& catalogue, RunCounters& counters, StatisticsView& statistics,
                   const ScanOptions& options) {
  if (options.block_size != 0) cheatFile.SetBlockSize(options.block_size);
  const LineAnalyser analyser(config, fixFile.line_end());
  Scanner scanner(fixFile, config, catalogue, counters, statistics);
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
      scanner.FlushCopy();
    }
  }
  // An empty file still gives one empty output line.
  if (!any_line) {
    statistics.ShowStatistics();
    const std::string_view nothing = "";
    scanner.MergeLine(TextLine{nothing, nothing}, AnalysedLine{}, nothing);
  }
  // The last section has no header after it to end it.
  scanner.EndSection();
  statistics.ShowStatistics();
}

}  // namespace lineward
