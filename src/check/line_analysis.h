#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/field_checks.h"
#include "check/finding.h"
#include "config/settings.h"
#include "platform/text_block.h"

namespace lineward {

// The four kinds of line of a cheat file.
enum class LineKind : uint8_t { kEmpty, kComment, kSectionHeader, kCheat };

// What the check learns of one line from the line alone and the
// configuration: everything that does not depend on the lines before it.
struct AnalysedLine {
  uint32_t begin = 0;         // where the line begins in its block
  uint32_t whole_size = 0;    // its bytes in the block, its line end included
  uint32_t findings_end = 0;  // where its field findings end in BlockAnalysis::findings
  uint8_t line_end_size = 0;  // the bytes of its line end: 0 to 2
  uint8_t field_errors = 0;   // the failures its field checks counted
  LineKind kind = LineKind::kEmpty;
  bool ignored = false;  // a cheat line that the Ignore rule matched
  // A cheat line of the same game (its first field, letter case aside) as
  // the cheat line before it in the same analysis, with no header between.
  bool game_as_before = false;

  // The line in `block`.
  TextLine In(const TextBlock& block) const {
    const char* data = block.text().data() + begin;
    return TextLine{std::string_view(data, whole_size - line_end_size),
                    std::string_view(data, whole_size)};
  }
};

// Lines of one block, analysed: those from `begin` to `end`, a byte
// offset each. The pieces of a line longer than a block are not among
// them (LongLine is for those).
struct BlockAnalysis {
  std::vector<AnalysedLine> lines;
  // The field findings of these cheat lines, one line's after the other's:
  // line i's run from line i - 1's findings_end to its own.
  std::vector<FieldFinding> findings;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The part of the check that needs nothing but each line and the
// configuration: its kind, and for a cheat line the field checks and the
// Ignore rule. Blocks can therefore be analysed in any order, on any thread;
// an analyser changes nothing once made.
class LineAnalyser {
 public:
  explicit LineAnalyser(const Configuration& config);

  // The most lines, and about the most findings, that one analysis holds,
  // so that its memory stays bounded whatever the lines.
  static constexpr std::size_t kMaxLines = 1 << 16;
  static constexpr std::size_t kMaxFindings = 1 << 14;

  // Analyses the lines of `block` from the byte offset `begin` on into
  // `analysis` (its old content dropped): all of them, or as many as the
  // bounds allow; `analysis.end` tells where they stop. A piece of a long
  // line is left out: the whole of a block with an open end, the first
  // line of a block that continues a line.
  void Analyse(const TextBlock& block, std::size_t begin, BlockAnalysis& analysis) const;

 private:
  Settings settings_;
  FieldChecks field_checks_;
};

}  // namespace lineward
