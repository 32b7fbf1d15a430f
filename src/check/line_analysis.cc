#include "check/line_analysis.h"

#include "check/section_header.h"

namespace lineward {

namespace {

// Whether `line`'s game, the text before its first `separator`, is `game`
// but for the case of the letters A-Z; no search for the separator.
bool IsOfGame(std::string_view line, std::string_view game, char separator) {
  const std::size_t length = game.size();
  if (line.size() < length || (line.size() > length && line[length] != separator)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char x = line[i], y = game[i];
    if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
  }
  return true;
}

// Whether `whole` is `text` followed by exactly `line_end` (one or two bytes).
bool EndsAsWritten(std::string_view whole, std::size_t text_size, std::string_view line_end) {
  if (whole.size() != text_size + line_end.size()) return false;
  const char* end = whole.data() + text_size;
  return end[0] == line_end[0] && (line_end.size() == 1 || end[1] == line_end[1]);
}

}  // namespace

LineAnalyser::LineAnalyser(const Configuration& config, std::string_view line_end)
    : settings_(config.settings), field_checks_(config), line_end_(line_end) {}

void LineAnalyser::Analyse(const TextBlock& block, std::size_t begin,
                           BlockAnalysis& analysis) const {
  analysis.lines.clear();
  analysis.messages.clear();
  const char* const data = block.text().data();
  if (block.open_end()) begin = block.text().size();
  LineCursor cursor(block, begin);
  TextLine line;
  if (begin == 0 && block.continues_line()) cursor.Next(line);
  analysis.begin = cursor.position();
  // The game of the last cheat line since the last header, if any.
  std::string_view last_game;
  bool had_game = false;
  while (analysis.lines.size() < kMaxLines && analysis.messages.size() < kMaxMessageBytes &&
         cursor.Next(line)) {
    AnalysedLine& analysed = analysis.lines.emplace_back();
    analysed.begin = static_cast<uint32_t>(line.text.data() - data);
    analysed.whole_size = static_cast<uint32_t>(line.whole.size());
    analysed.line_end_size = static_cast<uint8_t>(line.whole.size() - line.text.size());
    analysed.as_read = EndsAsWritten(line.whole, line.text.size(), line_end_);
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
      analysed.game_as_before = had_game && IsOfGame(text, last_game, settings_.separator);
      if (!analysed.game_as_before) last_game = CheatGameText(text, settings_);
      had_game = true;
      int64_t errors = 0;
      analysed.ignored = field_checks_.CheckCheatLine(text, errors, analysis.messages);
      analysed.field_errors = static_cast<uint8_t>(errors);
    }
    analysed.messages_end = static_cast<uint32_t>(analysis.messages.size());
  }
  analysis.end = cursor.position();
}

}  // namespace lineward
