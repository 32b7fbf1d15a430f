#include "report/gnu_report.h"

#include "report/finding_text.h"
#include "util/text.h"

namespace lineward {

void GnuReport::BeginFile(std::string_view name) { file_ = ShowControls(name); }

void GnuReport::WriteFinding(const Finding& finding, int64_t line) {
  text_ = file_;
  text_ += ':';
  AppendDecimal(text_, line);
  text_ += ':';
  if (finding.column != 0) {
    AppendDecimal(text_, static_cast<long long>(finding.column));
    text_ += ':';
  }
  text_ += ' ';
  sentence_.clear();
  AppendSentence(sentence_, finding, config_);
  AppendShowingControls(text_, sentence_);
  out_.Write(text_);
  out_.WriteLineEnd();
}

}  // namespace lineward
