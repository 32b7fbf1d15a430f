/*
 * Words a finding in two ways: a terse message and a fuller sentence with the names and numbers
 * behind it. Both are built by appending to the caller's string, and the functions that return a
 * string only wrap the appending ones. The sentence falls back on the message for the kinds it has
 * no wording of its own for, so a change to a message can show in both. Short names and
 * descriptions of the kinds come from one table.
 */
#include "report/finding_text.h"

#include "util/text.h"

namespace lineward {

namespace {

struct KindText {
  std::string_view name;
  std::string_view description;
};

// Indexed by the value of FindingKind, so the rows must stand in the order of its enumerators. Too
// many rows do not compile, but a missing one would go unnoticed: the entries left over at the end
// are empty views.
constexpr KindText kKindTexts[kFindingKinds] = {
    {"long-value", "A field is longer than its Len allows."},
    {"bad-chars", "A field holds a character below code 32 or above 127."},
    {"not-integer", "An INT field is not an integer."},
    {"not-hexa", "A HEXA field is not a bare hexadecimal number of at most 32 bits."},
    {"not-alpha", "An Alpha field holds a character other than letters, digits, - and _."},
    {"missing-field", "A required field is empty or absent."},
    {"misplaced", "A cheat line stands in the section of another game."},
    {"bad-header", "A section header is not MAME's description of its game."},
    {"unknown-game", "A section's game is not one that MAME lists."},
    {"unwanted-game", "A section's game is one that NoNeoGeo or NeoGeo leaves out."},
    {"too-many-cheats", "A section holds more cheat lines than MaxCheatByGame."},
};

const KindText& TextOf(FindingKind kind) { return kKindTexts[static_cast<std::size_t>(kind)]; }

}  // namespace

std::string_view KindName(FindingKind kind) { return TextOf(kind).name; }
std::string_view KindDescription(FindingKind kind) { return TextOf(kind).description; }

// The views point at string literals, so they stay valid for the whole run. A kind that is not a
// field test gives "".
std::string_view FieldTestText(FindingKind kind) {
  switch (kind) {
    case FindingKind::kLongValue:
      return " : Long name (+";
    case FindingKind::kBadChars:
      return " : Bad chars";
    case FindingKind::kNotInteger:
      return " : Not integer";
    case FindingKind::kNotHexa:
      return " : Not hexa";
    case FindingKind::kNotAlpha:
      return " : Not alpha";
    case FindingKind::kMissingField:
      return " : Missing field";
    default:
      return "";
  }
}

void AppendMessage(std::string& out, const Finding& finding, const Configuration& config) {
  const Settings& settings = config.settings;
  if (IsFieldFinding(finding.kind)) {
    out += config.fieldDefs[finding.field].Name;
    out += FieldTestText(finding.kind);
    // Closes the parenthesis that FieldTestText opened: with a field named Data and an excess of 3
    // the message is "Data : Long name (+3)".
    if (finding.kind == FindingKind::kLongValue) {
      AppendDecimal(out, finding.excess);
      out += ')';
    }
    return;
  }
  switch (finding.kind) {
    case FindingKind::kMisplaced:
      out += "Misplaced";
      return;
    case FindingKind::kBadHeader:
    // Both kinds propose a header built from finding.description, between the section marks of the
    // settings.
    case FindingKind::kUnknownGame:
      // The proposed header always begins with "; ", whatever the comment
      // character.
      out += "; ";
      out += settings.sectionOpen;
      out += ' ';
      out += finding.description;
      out += ' ';
      out += settings.sectionClose;
      return;
    case FindingKind::kUnwantedGame:
      out += "Unwanted game.";
      return;
    case FindingKind::kTooManyCheats:
      out += "Too much cheats : remove ";
      // The number to remove, not the number found: 13 cheats with a limit of 10 give "remove 3".
      AppendDecimal(out, finding.cheats - finding.limit);
      out += " cheats.";
      return;
    default:
      return;
  }
}

void AppendSentence(std::string& out, const Finding& finding, const Configuration& config) {
  // Puts the text between quotes as it is, with no escaping: the result is for reading, not for
  // parsing.
  const auto quoted = [&out](std::string_view text) {
    out += '"';
    out += text;
    out += '"';
  };
  switch (finding.kind) {
    case FindingKind::kMisplaced:
      out += "Misplaced: a cheat of ";
      quoted(finding.game);
      out += " in the section of ";
      quoted(finding.section_game);
      return;
    case FindingKind::kBadHeader:
      out += "Bad game name: the header ";
      quoted(finding.header_name);
      out += " is not ";
      quoted(finding.description);
      out += ", MAME's description of ";
      quoted(finding.game);
      return;
    case FindingKind::kUnknownGame:
      out += "Unrecognised game ";
      quoted(finding.game);
      if (!finding.suggestions.empty()) {
        out += "; did you mean ";
        for (std::size_t i = 0; i < finding.suggestions.size(); ++i) {
          // Only the last name gets " or " before it: three suggestions read "a", "b" or "c", and
          // two read "a" or "b".
          if (i > 0) out += i + 1 == finding.suggestions.size() ? " or " : ", ";
          quoted(finding.suggestions[i]);
        }
        out += '?';
      }
      if (finding.earlier_section != 0) {
        out += "; its section stands at line ";
        AppendDecimal(out, finding.earlier_section);
        out += " already";
      }
      return;
    case FindingKind::kUnwantedGame:
      out += "Unwanted game ";
      quoted(finding.game);
      out += finding.neo_geo ? " (a Neo Geo game, and NeoGeo is FALSE)"
                             : " (not a Neo Geo game, and NoNeoGeo is FALSE)";
      return;
    case FindingKind::kTooManyCheats:
      // The message comes first, with its own full stop, and the two numbers behind its difference
      // follow: "Too much cheats : remove 3 cheats. (13 cheats, MaxCheatByGame is 10)".
      AppendMessage(out, finding, config);
      out += " (";
      AppendDecimal(out, finding.cheats);
      out += " cheats, MaxCheatByGame is ";
      AppendDecimal(out, finding.limit);
      out += ')';
      return;
    default:
      // Field findings come this way, and their sentence is the message unchanged. AppendMessage
      // never calls back here, so the two cannot loop.
      AppendMessage(out, finding, config);
      return;
  }
}

std::string FindingMessage(const Finding& finding, const Configuration& config) {
  std::string message;
  AppendMessage(message, finding, config);
  return message;
}

std::string FindingSentence(const Finding& finding, const Configuration& config) {
  std::string sentence;
  AppendSentence(sentence, finding, config);
  return sentence;
}

}  // namespace lineward
