#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lineward {

// Every kind of thing the check reports about a line. The field kinds come
// first, in the order in which a field's tests run.
enum class FindingKind : uint8_t {
  kLongValue,     // a field longer than its Len
  kBadChars,      // a field with a character below 32 or above 127
  kNotInteger,    // an INT field that is no integer
  kNotHexa,       // a HEXA field that is no bare hexadecimal number
  kNotAlpha,      // an Alpha field with a character that is not alphanumeric
  kMissingField,  // a required field that is empty (told, not counted)
  kMisplaced,     // a cheat line of another game than its section's
  kBadHeader,     // a header that is not the description of its game
  kUnknownGame,   // a section whose game the catalogue does not hold
  kUnwantedGame,  // a section of a game that NoNeoGeo or NeoGeo leaves out
  kTooManyCheats  // a section of more cheat lines than MaxCheatByGame
};
inline constexpr std::size_t kFindingKinds = 11;

inline bool IsFieldFinding(FindingKind kind) { return kind <= FindingKind::kMissingField; }

// One thing the check found, as data. Which members mean something depends
// on the kind; the texts are views that stay valid for the call that hands
// the finding over.
struct Finding {
  FindingKind kind = FindingKind::kLongValue;
  uint8_t field = 0;      // a field finding's field, 1 to 9
  uint32_t column = 0;    // a field finding's first column, from 1
  uint32_t excess = 0;    // kLongValue: the characters over Len
  int64_t line = 0;       // the line it is about, from 1 (0: the line it is handed over with)
  std::string_view game;  // the line's or the section's game
  std::string_view section_game;  // kMisplaced: the section's game
  std::string_view header_name;   // kBadHeader, kUnknownGame: the header's name as written
  std::string_view description;   // kBadHeader: the catalogue's description of the game
  // kUnknownGame: the header line of the game's earlier section (0: none),
  // or else up to three catalogue names close to the game, nearest first.
  std::span<const std::string_view> suggestions;
  int64_t earlier_section = 0;
  bool neo_geo = false;  // kUnwantedGame: a Neo Geo game (NeoGeo leaves it out, else NoNeoGeo)
  int64_t cheats = 0;    // kTooManyCheats: the section's cheat lines
  int64_t limit = 0;     // kTooManyCheats: MaxCheatByGame
};

// A field finding as the analysis gathers them, a block's lines at a time:
// small, since a block may hold many.
struct FieldFinding {
  uint64_t column = 0;  // the field's first column, from 1
  uint64_t excess = 0;  // kLongValue: the characters over Len
  uint8_t field = 0;    // the field, 1 to 9
  FindingKind kind = FindingKind::kLongValue;

  // The finding that it is.
  Finding ToFinding() const {
    Finding finding;
    finding.kind = kind;
    finding.field = field;
    finding.column = column;
    finding.excess = excess;
    return finding;
  }
};

}  // namespace lineward
