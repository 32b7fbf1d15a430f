/*
 * Turns the calls of a check into one call per finding for the format to write, and counts the
 * findings for found_any.
 */
#include "report/tool_report.h"

#include "report/gnu_report.h"
#include "report/json_report.h"
#include "report/sarif_report.h"

namespace lineward {

void ToolReport::Line(const ScannedLine& line) {
  for (const Finding& finding : line.found) WriteFinding(finding, finding.line);
  // A field finding is placed by the number of its scanned line, where the other findings carry
  // their own.
  for (const FieldFinding& finding : line.fields) WriteFieldFinding(finding, line.number);
  findings_ += static_cast<int64_t>(line.found.size() + line.fields.size());
}

void ToolReport::EndLines(std::span<const Finding> found) {
  for (const Finding& finding : found) WriteFinding(finding, finding.line);
  findings_ += static_cast<int64_t>(found.size());
  // Called even when `found` is empty, so that a format can close its list of findings.
  EndFindings();
}

std::unique_ptr<ToolReport> MakeToolReport(ReportFormat format, OutputStream& out,
                                           const Configuration& config) {
  switch (format) {
    case ReportFormat::kJson:
      return std::make_unique<JsonReport>(out, config);
    case ReportFormat::kSarif:
      return std::make_unique<SarifReport>(out, config);
    case ReportFormat::kGnu:
      break;
  }
  return std::make_unique<GnuReport>(out, config);
}

}  // namespace lineward
