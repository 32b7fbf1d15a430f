#include "report/finding_text.h"

#include "util/text.h"

namespace lineward {

namespace {

struct KindText {
  std::string_view name;
  std::string_view description;
};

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

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::string_view KindName(FindingKind kind) { return TextOf(kind).name; }
std::string_view KindDescription(FindingKind kind) { return TextOf(kind).description; }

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

std::string FindingMessage(const Finding& finding, const Configuration& config) {
  const Settings& settings = config.settings;
  if (IsFieldFinding(finding.kind)) {
    std::string message = config.fieldDefs[finding.field].Name;
    message.append(FieldTestText(finding.kind));
    if (finding.kind == FindingKind::kLongValue) message += Decimal(finding.excess) + ")";
    return message;
  }
  switch (finding.kind) {
    case FindingKind::kMisplaced:
      return "Misplaced";
    case FindingKind::kBadHeader:
    case FindingKind::kUnknownGame:
      // The proposed header always begins with "; ", whatever the comment
      // character.
      return "; " + std::string(1, settings.sectionOpen) + " " + std::string(finding.description) +
             " " + std::string(1, settings.sectionClose);
    case FindingKind::kUnwantedGame:
      return "Unwanted game.";
    case FindingKind::kTooManyCheats:
      return "Too much cheats : remove " + Decimal(finding.cheats - finding.limit) + " cheats.";
    default:
      return "";
  }
}

std::string FindingSentence(const Finding& finding, const Configuration& config) {
  switch (finding.kind) {
    case FindingKind::kMisplaced:
      return "Misplaced: a cheat of " + Quoted(finding.game) + " in the section of " +
             Quoted(finding.section_game);
    case FindingKind::kBadHeader:
      return "Bad game name: the header " + Quoted(finding.header_name) + " is not " +
             Quoted(finding.description) + ", MAME's description of " + Quoted(finding.game);
    case FindingKind::kUnknownGame: {
      std::string sentence = "Unrecognised game " + Quoted(finding.game);
      if (!finding.suggestions.empty()) {
        sentence += "; did you mean ";
        for (std::size_t i = 0; i < finding.suggestions.size(); ++i) {
          if (i > 0) sentence += i + 1 == finding.suggestions.size() ? " or " : ", ";
          sentence += Quoted(finding.suggestions[i]);
        }
        sentence += "?";
      }
      if (finding.earlier_section != 0)
        sentence += "; its section stands at line " + Decimal(finding.earlier_section) + " already";
      return sentence;
    }
    case FindingKind::kUnwantedGame:
      return "Unwanted game " + Quoted(finding.game) +
             (finding.neo_geo ? " (a Neo Geo game, and NeoGeo is FALSE)"
                              : " (not a Neo Geo game, and NoNeoGeo is FALSE)");
    case FindingKind::kTooManyCheats:
      return FindingMessage(finding, config) + " (" + Decimal(finding.cheats) +
             " cheats, MaxCheatByGame is " + Decimal(finding.limit) + ")";
    default:
      return FindingMessage(finding, config);
  }
}

}  // namespace lineward
