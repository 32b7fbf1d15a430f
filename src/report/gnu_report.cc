/*
 * Writes each finding as one line: WritePlace puts the position in front, then the finding's words
 * and the line end follow. Names and finding sentences have their control characters shown first,
 * so a stray line break in them cannot split a finding over two lines.
 */
#include "report/gnu_report.h"

#include "report/finding_text.h"
#include "util/text.h"

namespace lineward {

GnuReport::GnuReport(OutputStream& out, const Configuration& config) : ToolReport(out, config) {
  for (const FieldDef& definition : config.fieldDefs)
    field_names_.push_back(ShowControls(definition.Name));
}

void GnuReport::BeginFile(std::string_view name) { file_ = ShowControls(name); }

void GnuReport::WritePlace(int64_t line, uint64_t column) {
  text_ = file_;
  text_ += ':';
  AppendDecimal(text_, line);
  text_ += ':';
  if (column != 0) {
    AppendDecimal(text_, static_cast<long long>(column));
    text_ += ':';
  }
  text_ += ' ';
  out_.Write(text_);
}

void GnuReport::WriteFinding(const Finding& finding, int64_t line) {
  WritePlace(line, finding.column);
  sentence_.clear();
  AppendSentence(sentence_, finding, config_);
  // WritePlace has already written text_ out, so it is free to be reused here.
  text_.clear();
  AppendShowingControls(text_, sentence_);
  out_.Write(text_);
  out_.WriteLineEnd();
}

// The words of a field finding come from the configuration alone: no text
// of the cheat file to show.
void GnuReport::WriteFieldFinding(const FieldFinding& finding, int64_t line) {
  WritePlace(line, finding.column);
  out_.Write(field_names_[finding.field]);
  out_.Write(FieldTestText(finding.kind));
  if (finding.kind == FindingKind::kLongValue) {
    text_.clear();
    AppendDecimal(text_, static_cast<long long>(finding.excess));
    text_ += ')';
    out_.Write(text_);
  }
  out_.WriteLineEnd();
}

}  // namespace lineward
