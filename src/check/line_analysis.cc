/*
 * Walks one block line by line and records each line's place, kind and field findings as offsets
 * and counts, so that no text is copied. Nothing carries over between calls except what the caller
 * passes in: a block that hits the bounds is continued by giving the last `end` as the next
 * `begin`.
 */
#include "check/line_analysis.h"

#include "check/section_header.h"

namespace lineward {

LineAnalyser::LineAnalyser(const Configuration& config)
    : settings_(config.settings), field_checks_(config) {}

void LineAnalyser::Analyse(const TextBlock& block, std::size_t begin,
                           BlockAnalysis& analysis) const {
  analysis.lines.clear();
  analysis.findings.clear();
  const char* const data = block.text().data();
  // Such a block is all one piece of a long line; starting at its end leaves the cursor nothing to
  // read.
  if (block.open_end()) begin = block.text().size();
  LineCursor cursor(block, begin);
  TextLine line;
  if (begin == 0 && block.continues_line()) cursor.Next(line);
  analysis.begin = cursor.position();
  // The game of the last cheat line since the last header, if any.
  std::string_view last_game;
  bool had_game = false;
  // The bounds are tested before Next, so no line is taken from the cursor and then lost. The
  // findings of the last line may pass kMaxFindings.
  while (analysis.lines.size() < kMaxLines && analysis.findings.size() < kMaxFindings &&
         cursor.Next(line)) {
    AnalysedLine& analysed = analysis.lines.emplace_back();
    analysed.begin = static_cast<uint32_t>(line.text.data() - data);
    analysed.whole_size = static_cast<uint32_t>(line.whole.size());
    analysed.line_end_size = static_cast<uint8_t>(line.whole.size() - line.text.size());
    const std::string_view text = line.text;
    if (text.empty()) {
      analysed.kind = LineKind::kEmpty;
    } else if (text.front() == settings_.commentChar) {
      analysed.kind =
          IsSectionHeader(text, settings_) ? LineKind::kSectionHeader : LineKind::kComment;
      if (analysed.kind == LineKind::kSectionHeader) had_game = false;
    } else {
      analysed.kind = LineKind::kCheat;
      // Most lines are of the game of the line before: no search then.
      analysed.game_as_before = had_game && IsCheatOfGame(text, last_game, settings_);
      if (!analysed.game_as_before) last_game = CheatGameText(text, settings_);
      had_game = true;
      int64_t errors = 0;
      analysed.ignored = field_checks_.CheckCheatLine(text, errors, analysis.findings);
      analysed.field_errors = static_cast<uint8_t>(errors);
    }
    // Set for every kind of line: with ends 2, 2 and 5, the second line has no findings and the
    // third has 2 to 4.
    analysed.findings_end = static_cast<uint32_t>(analysis.findings.size());
  }
  analysis.end = cursor.position();
}

}  // namespace lineward
