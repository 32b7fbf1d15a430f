#include "check/line_analysis.h"

#include "check/section_header.h"

namespace lineward {

LineAnalyser::LineAnalyser(const Configuration& config, std::string_view line_end)
    : settings_(config.settings), field_checks_(config), line_end_(line_end) {}

void LineAnalyser::Analyse(const TextBlock& block, std::size_t begin,
                           BlockAnalysis& analysis) const {
  analysis.lines.clear();
  analysis.messages.clear();
  analysis.begin = begin;
  const char* const data = block.text().data();
  LineCursor cursor(block, begin);
  TextLine line;
  while (analysis.lines.size() < kMaxLines && analysis.messages.size() < kMaxMessageBytes &&
         cursor.Next(line)) {
    AnalysedLine& analysed = analysis.lines.emplace_back();
    analysed.begin = static_cast<uint32_t>(line.text.data() - data);
    analysed.whole_size = static_cast<uint32_t>(line.whole.size());
    analysed.text_size = static_cast<uint8_t>(line.text.size());
    analysed.as_read = line.whole.size() == line.text.size() + line_end_.size() &&
                       line.whole.substr(line.text.size()) == line_end_;
    const std::string_view text = line.text;
    if (text.empty()) {
      analysed.kind = LineKind::kEmpty;
    } else if (text.front() == settings_.commentChar) {
      analysed.kind =
          IsSectionHeader(text, settings_) ? LineKind::kSectionHeader : LineKind::kComment;
    } else {
      analysed.kind = LineKind::kCheat;
      int64_t errors = 0;
      analysed.ignored = field_checks_.CheckCheatLine(text, errors, analysis.messages);
      analysed.field_errors = static_cast<uint8_t>(errors);
    }
    analysed.messages_end = static_cast<uint32_t>(analysis.messages.size());
  }
  analysis.end = cursor.position();
}

}  // namespace lineward
