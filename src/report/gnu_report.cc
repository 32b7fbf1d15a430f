#include "report/gnu_report.h"

#include "report/finding_text.h"
#include "util/text.h"

namespace lineward {

void GnuReport::BeginFile(std::string_view name) { file_ = name; }

void GnuReport::WriteFinding(const Finding& finding, int64_t line) {
  std::string text = file_ + ":" + Decimal(line) + ":";
  if (finding.column != 0) text += Decimal(finding.column) + ":";
  text += " " + FindingSentence(finding, config_);
  out_.Write(ShowControls(text));
  out_.WriteLineEnd();
}

}  // namespace lineward
