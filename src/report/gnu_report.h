#pragma once

#include <string>

#include "report/tool_report.h"

namespace lineward {

// One line per finding as compilers write them, FILE:LINE:COLUMN: TEXT, or
// FILE:LINE: TEXT for a finding without a column, so that editors and CI
// services jump to the line. Control characters are shown as \xNN.
class GnuReport final : public ToolReport {
 public:
  GnuReport(OutputStream& out, const Configuration& config) : ToolReport(out, config) {}

  void BeginFile(std::string_view name) override;
  void MissingGame(const GameEntry&) override {}

 private:
  void WriteFinding(const Finding& finding, int64_t line) override;

  std::string file_;  // the file's name, its control characters shown
  // Reused for every finding.
  std::string text_;
  std::string sentence_;
};

}  // namespace lineward
