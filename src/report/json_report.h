#pragma once

#include <string>

#include "report/tool_report.h"

namespace lineward {

// One JSON document, written as the scan goes:
//   {"version":"2.2","files":[{"name":...,"findings":[...],
//    "missingGames":[...],"counters":{...}},...]}
// Each finding holds "kind", "line", "column" (field findings), "message"
// (the corrected file's words), "text" (the message with its details) and
// its kind's details (AppendFindingDetails).
class JsonReport final : public ToolReport {
 public:
  JsonReport(OutputStream& out, const Configuration& config);

  void BeginFile(std::string_view name) override;
  void MissingGame(const GameEntry& game) override;
  void EndFile(const RunCounters& counters) override;
  void Finish() override;

 private:
  void WriteFinding(const Finding& finding, int64_t line) override;
  void EndFindings() override;
  // Writes `text_` and empties it.
  void Put();

  std::string text_;
  std::string words_;  // a finding's message or sentence
  bool first_file_ = true;
  bool first_item_ = true;  // of the array being written
};

}  // namespace lineward
