/*
 * Writes the log in two streams: results go out as they are found, while each file's missing games
 * and counters gather in artifacts_ until Finish. They have to wait because the results array
 * stays open in the output across all files. The constructor opens the log and writes the rules;
 * BeginFile, MissingGame and EndFile build one artifact per file in that order; Finish closes the
 * results and appends the artifacts.
 */
#include "report/sarif_report.h"

#include "report/finding_json.h"
#include "report/finding_text.h"
#include "report/json_text.h"
#include "util/version.h"

namespace lineward {

namespace {

// Both a rule's default level and each result's own level come from here, so the two agree.
std::string_view Level(FindingKind kind) {
  return kind == FindingKind::kMissingField ? "note" : "warning";
}

// The driver with one rule per kind, its index the kind's value.
std::string Driver() {
  std::string out = "{";
  AppendJsonMember(out, "name", "lineward");
  out += ',';
  AppendJsonMember(out, "version", kVersion);
  out += ",\"rules\":[";
  // The order matters: WriteFinding gives the kind's value as "ruleIndex", which must be the
  // position of that kind's rule in this array.
  for (std::size_t i = 0; i < kFindingKinds; ++i) {
    const auto kind = static_cast<FindingKind>(i);
    if (i > 0) out += ',';
    out += '{';
    AppendJsonMember(out, "id", KindName(kind));
    out += ",\"shortDescription\":{";
    AppendJsonMember(out, "text", KindDescription(kind));
    out += "},\"defaultConfiguration\":{";
    AppendJsonMember(out, "level", Level(kind));
    out += "}}";
  }
  out += "]}";
  return out;
}

}  // namespace

std::string UriReference(std::string_view path) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string uri;
  for (const char c : path) {
    // Unsigned, because a plain char of 0x80 or more may be negative and would index outside
    // kDigits. A blank becomes "%20", the byte 0xE9 "%E9".
    const auto code = static_cast<unsigned char>(c);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kDigits[code >> 4];
      uri += kDigits[code & 15];
    }
  }
  return uri;
}

SarifReport::SarifReport(OutputStream& out, const Configuration& config) : ToolReport(out, config) {
  text_ = "{";
  AppendJsonMember(text_, "$schema", "https://json.schemastore.org/sarif-2.1.0.json");
  text_ += ',';
  AppendJsonMember(text_, "version", "2.1.0");
  text_ += ",\"runs\":[{\"tool\":{\"driver\":" + Driver() + "},\"results\":[";
  out_.Write(text_);
}

void SarifReport::BeginFile(std::string_view name) {
  uri_ = UriReference(name);
  // Empty only before the first file, so it tells whether a comma is needed.
  if (!artifacts_.empty()) artifacts_ += ",\n";
  artifacts_ += "{\"location\":{";
  AppendJsonMember(artifacts_, "uri", uri_);
  // Leaves the array open for MissingGame; EndFile closes it.
  artifacts_ += "},\"properties\":{\"missingGames\":[";
  first_missing_ = true;
}

void SarifReport::WriteFinding(const Finding& finding, int64_t line) {
  text_ = first_result_ ? "\n{" : ",\n{";
  first_result_ = false;
  AppendJsonMember(text_, "ruleId", KindName(finding.kind));
  text_ += ',';
  AppendJsonMember(text_, "ruleIndex", static_cast<int64_t>(finding.kind));
  text_ += ',';
  AppendJsonMember(text_, "level", Level(finding.kind));
  text_ += ",\"message\":{";
  words_.clear();
  AppendSentence(words_, finding, config_);
  AppendJsonMember(text_, "text", words_);
  text_ += "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{";
  AppendJsonMember(text_, "uri", uri_);
  text_ += "},\"region\":{";
  AppendJsonMember(text_, "startLine", line);
  // A finding without a column gets a region of "startLine" alone.
  if (finding.column != 0) {
    text_ += ',';
    AppendJsonMember(text_, "startColumn", finding.column);
  }
  text_ += "}}}],\"properties\":{";
  words_.clear();
  AppendMessage(words_, finding, config_);
  AppendJsonMember(text_, "message", words_);
  AppendFindingDetails(text_, finding, config_);
  text_ += "}}";
  out_.Write(text_);
}

void SarifReport::MissingGame(const GameEntry& game) {
  artifacts_ += first_missing_ ? "{" : ",{";
  first_missing_ = false;
  AppendJsonMember(artifacts_, "name", game.name);
  artifacts_ += ',';
  AppendJsonMember(artifacts_, "description", game.description);
  artifacts_ += '}';
}

void SarifReport::EndFile(const RunCounters& counters) {
  // Closes the missing games, then, after the counters, the properties and the artifact.
  artifacts_ += "],\"counters\":" + JsonCounters(counters) + "}}";
}

void SarifReport::Finish() {
  out_.Write("\n],\"artifacts\":[\n");
  out_.Write(artifacts_);
  // Closes, in turn, the artifacts, the run, the list of runs and the log.
  out_.Write("\n]}]}");
  out_.WriteLineEnd();
}

}  // namespace lineward
