#pragma once

#include <span>
#include <string_view>

#include "check/report.h"
#include "config/settings.h"
#include "platform/output_stream.h"

namespace lineward {

// The corrected file: every line of the cheat file, unchanged, with what
// was found written ahead of it on the same line (messages, then the tag)
// or above it on lines of their own (too-much, corrected header, unwanted
// game), then the missing-games list. A run of lines that stand in the
// corrected file exactly as they were read is copied from their block in
// one piece.
class FixFileReport final : public Report {
 public:
  FixFileReport(TextWriter& fix_file, const Configuration& config);

  void Line(const ScannedLine& line) override;
  void EndBlock() override { FlushCopy(); }
  void EndLines(std::span<const Finding> found) override;
  void MissingGame(const GameEntry& game) override;
  bool writes_lines() const override { return true; }

 private:
  // A finding on a line of its own: too-much, corrected header, unwanted game.
  void WriteOwnLine(const Finding& finding);
  void WriteFieldMessage(const FieldFinding& finding);
  // Writes `line` and a line end, with nothing ahead of it: held back for
  // one copy with the lines around it when its bytes in the block are
  // exactly what would be written.
  void CopyLine(const TextLine& line);
  // Writes the lines held back for one copy; called before anything else
  // is written, and before the block that holds them is read into again.
  void FlushCopy();
  void WriteLine(std::string_view line);

  TextWriter& fix_file_;
  const Configuration& config_;
  bool missing_games_begun_ = false;
  // Lines of the current block held back to be written in one piece.
  const char* copy_begin_ = nullptr;
  const char* copy_end_ = nullptr;
};

}  // namespace lineward
