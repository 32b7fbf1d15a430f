#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "check/report.h"
#include "config/settings.h"
#include "platform/output_stream.h"

namespace lineward {

// The formats in which --report writes the findings for tools.
enum class ReportFormat { kGnu, kJson, kSarif };

// A report of the findings alone, for an editor, a script or a CI service,
// written to `out` as the scan goes; the lines themselves are not written.
class ToolReport : public Report {
 public:
  void Line(const ScannedLine& line) final;
  void EndLines(std::span<const Finding> found) final;
  bool wants_details() const final { return true; }

  // Ends the report after the last file.
  virtual void Finish() {}
  // Whether any file had a finding.
  bool found_any() const { return findings_ > 0; }

 protected:
  ToolReport(OutputStream& out, const Configuration& config) : out_(out), config_(config) {}

  // One finding about line `line` of the current file.
  virtual void WriteFinding(const Finding& finding, int64_t line) = 0;
  // The same for a field finding, which is most of them.
  virtual void WriteFieldFinding(const FieldFinding& finding, int64_t line) {
    WriteFinding(finding.ToFinding(), line);
  }
  // The last finding of the current file has been written.
  virtual void EndFindings() {}

  OutputStream& out_;
  const Configuration& config_;

 private:
  int64_t findings_ = 0;
};

// The report of `format` on `out`.
std::unique_ptr<ToolReport> MakeToolReport(ReportFormat format, OutputStream& out,
                                           const Configuration& config);

}  // namespace lineward
