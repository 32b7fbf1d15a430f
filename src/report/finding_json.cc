/*
 * Turns the parts of a finding that depend on its kind into JSON members, appended to an object
 * that the caller has already begun: no brace is written here, and each member brings its own
 * comma in front. Field findings and section findings take separate paths through one function.
 */
#include "report/finding_json.h"

#include "report/json_text.h"

namespace lineward {

void AppendFindingDetails(std::string& out, const Finding& finding, const Configuration& config) {
  const auto text = [&out](std::string_view key, std::string_view value) {
    out += ',';
    AppendJsonMember(out, key, value);
  };
  const auto number = [&out](std::string_view key, int64_t value) {
    out += ',';
    AppendJsonMember(out, key, value);
  };
  // A field finding ends here, so the game is read only for the other kinds. finding.field must be
  // a valid index into config.fieldDefs.
  if (IsFieldFinding(finding.kind)) {
    text("field", config.fieldDefs[finding.field].Name);
    if (finding.kind == FindingKind::kLongValue) number("excess", finding.excess);
    return;
  }
  text("game", finding.game);
  switch (finding.kind) {
    case FindingKind::kMisplaced:
      text("sectionGame", finding.section_game);
      break;
    case FindingKind::kBadHeader:
      text("header", finding.header_name);
      text("description", finding.description);
      break;
    case FindingKind::kUnknownGame:
      text("header", finding.header_name);
      // The array is written even when it is empty, as "suggestions":[], whereas an
      // earlier_section of 0 leaves its member out.
      out += ",\"suggestions\":[";
      for (std::size_t i = 0; i < finding.suggestions.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, finding.suggestions[i]);
      }
      out += ']';
      if (finding.earlier_section != 0) number("earlierSection", finding.earlier_section);
      break;
    case FindingKind::kUnwantedGame:
      text("option", finding.neo_geo ? "NeoGeo" : "NoNeoGeo");
      break;
    case FindingKind::kTooManyCheats:
      number("cheats", finding.cheats);
      number("maxCheatByGame", finding.limit);
      break;
    default:
      break;
  }
}

}  // namespace lineward
