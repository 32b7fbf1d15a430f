#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "catalogue/catalogue.h"
#include "check/finding.h"
#include "platform/spool_file.h"
#include "platform/text_block.h"
#include "util/run_counters.h"

namespace lineward {

// One line of the cheat file as the scan hands it to a report.
struct ScannedLine {
  int64_t number = 0;  // from 1
  TextLine line;       // its bytes stay valid until EndBlock; empty when spooled
  // A line longer than a block: its text, put aside, for a report that
  // writes the lines (writes_lines); null otherwise.
  SpoolFile* spooled = nullptr;
  // What the scan found about the line, in the order the corrected file
  // tells it: first the findings written on lines of their own above it
  // (too many cheats, the header, the unwanted game), then a misplaced
  // line; `fields` holds its field findings, in the order of the fields.
  std::span<const Finding> found;
  std::span<const FieldFinding> fields;
};

// What receives the results of a check: every line of each cheat file in
// order with what was found about it, and the games the file lacks. The
// corrected file is one such report; the reports for tools (compiler-style
// lines, JSON, SARIF) are others.
class Report {
 public:
  virtual ~Report() = default;

  // A check of the cheat file `name` (as typed) begins.
  virtual void BeginFile(std::string_view name) { (void)name; }
  // The next line of the file; for a report that writes no lines
  // (writes_lines), only the lines with a finding.
  virtual void Line(const ScannedLine& line) = 0;
  // The lines handed over so far are about to go away: their block is read
  // into again, or the scan ends.
  virtual void EndBlock() {}
  // After the last line: what the end of the file ends (the last section).
  virtual void EndLines(std::span<const Finding> found) = 0;
  // One wanted game of the catalogue that the file lacks, in catalogue order.
  virtual void MissingGame(const GameEntry& game) = 0;
  // The check of the file has ended with these counters.
  virtual void EndFile(const RunCounters& counters) { (void)counters; }

  // Whether the report writes the lines themselves, so that a line longer
  // than a block must be put aside until its end.
  virtual bool writes_lines() const { return false; }
  // Whether the report shows the details that cost the scan work of its own:
  // the names close to an unknown game, and the line of its earlier section.
  virtual bool wants_details() const { return false; }
};

}  // namespace lineward
