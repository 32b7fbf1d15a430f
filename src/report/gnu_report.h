#pragma once

#include <string>
#include <vector>

#include "report/tool_report.h"

namespace lineward {

// One line per finding as compilers write them, FILE:LINE:COLUMN: TEXT, or
// FILE:LINE: TEXT for a finding without a column, so that editors and CI
// services jump to the line. Control characters are shown as \xNN.
class GnuReport final : public ToolReport {
 public:
  GnuReport(OutputStream& out, const Configuration& config);

  void BeginFile(std::string_view name) override;
  void MissingGame(const GameEntry&) override {}

 private:
  void WriteFinding(const Finding& finding, int64_t line) override;
  void WriteFieldFinding(const FieldFinding& finding, int64_t line) override;
  // FILE:LINE: and, when not 0, COLUMN: and the blank after them.
  void WritePlace(int64_t line, uint64_t column);

  std::string file_;  // the file's name, its control characters shown
  // The fields' Names, their control characters shown; [n] is field n's.
  std::vector<std::string> field_names_;
  // Reused for every finding.
  std::string text_;
  std::string sentence_;
};

}  // namespace lineward
