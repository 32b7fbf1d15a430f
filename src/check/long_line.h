#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/line_analysis.h"
#include "config/settings.h"
#include "util/value_sample.h"

namespace lineward {

// A cheat line's game name, lower case. Whole when no longer than the
// longest name the catalogue holds; a longer one names no game of the
// catalogue and is known by its length and hash alone, which is all that
// comparing it with other lines' names needs.
struct GameName {
  std::string text;   // the name, when whole
  uint64_t size = 0;  // its length
  uint64_t hash = 0;  // GameNameHash of the name, when not whole

  bool whole() const { return text.size() == size; }
};

// The hash of `game` lower-cased (FNV-1a, 64 bits).
uint64_t GameNameHash(std::string_view game);

// Whether two lines' game names are the same.
bool SameGame(const GameName& a, const GameName& b);

// What LineAnalyser learns of a line, for a line too long for one block:
// learnt from its pieces in turn as they stream through, in a memory that
// does not grow with the line. Only the order's thread uses it.
class LongLine {
 public:
  // `longest_name` and `longest_description` are the catalogue's: a game
  // name or header name longer than them matches no game, so no more of it
  // is held.
  LongLine(const Configuration& config, std::size_t longest_name, std::size_t longest_description);

  // Forgets the last line: a new one begins.
  void Begin();
  // The line's next piece; the last one without its line end.
  void Add(std::string_view piece);
  // After the last piece: the fields that the line's end closes are checked.
  void End();

  LineKind kind() const { return kind_; }
  // A header's SectionName: whole, or, when longer than any description,
  // its first characters, one more than the longest description has.
  std::string_view name() const;
  // A cheat line's game (its CheatGameName).
  const GameName& game() const { return game_; }
  // A cheat line's field findings and the failures they count.
  const std::vector<FieldFinding>& findings() const { return findings_; }
  int64_t field_errors() const { return field_errors_; }
  // A cheat line that the Ignore rule matched.
  bool ignored() const { return ignored_; }

 private:
  void AddToComment(std::string_view piece);
  void AddToCheat(std::string_view piece);
  void AddToField(std::string_view value);
  void EndField();

  // The configuration.
  Settings settings_;
  std::array<FieldDef, 9> fields_;
  std::size_t field_count_ = 0;
  std::size_t longest_name_;
  std::size_t name_room_;  // header name characters held

  // The line.
  uint64_t position_ = 0;  // of the next character in the line
  LineKind kind_ = LineKind::kEmpty;
  bool header_possible_ = true;
  // Header: the first opening mark, the closing marks, the name between.
  static constexpr uint64_t kNone = UINT64_MAX;
  uint64_t open_ = kNone;
  bool any_close_ = false;
  uint64_t name_begin_ = kNone;   // the name's first character, blanks skipped
  uint64_t name_end_ = 0;         // after its last, at the last closing mark
  uint64_t after_non_blank_ = 0;  // after the line's last non-blank so far
  std::string name_;              // its first characters
  // Cheat line: the field being read, its sample, the Ignore test.
  std::size_t field_ = 1;
  uint64_t field_begin_ = 0;  // where the field being read begins in the line
  ValueSample sample_;
  bool ignore_matches_ = true;
  GameName game_;
  std::vector<FieldFinding> findings_;
  int64_t field_errors_ = 0;
  bool ignored_ = false;
};

}  // namespace lineward
