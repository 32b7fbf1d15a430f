#pragma once

#include <string>

#include "report/tool_report.h"

namespace lineward {

// A SARIF 2.1.0 log, as code-scanning services read it: one run of the
// tool "lineward" with one rule per kind of finding and one result per
// finding, its file, line and column. The results are written as the scan
// goes; each file's counters and missing games follow them, in the run's
// "artifacts".
class SarifReport final : public ToolReport {
 public:
  SarifReport(OutputStream& out, const Configuration& config);

  void BeginFile(std::string_view name) override;
  void MissingGame(const GameEntry& game) override;
  void EndFile(const RunCounters& counters) override;
  void Finish() override;

 private:
  void WriteFinding(const Finding& finding, int64_t line) override;

  std::string text_;
  std::string words_;      // a finding's message or sentence
  std::string uri_;        // of the current file
  std::string artifacts_;  // the files checked so far, as SARIF artifacts
  bool first_result_ = true;
  bool first_missing_ = true;
};

// `path` as a URI reference: bytes other than letters, digits, "-._~/"
// percent-encoded. Exposed for testing.
std::string UriReference(std::string_view path);

}  // namespace lineward
