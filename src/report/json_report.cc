/*
 * Streams one JSON document piece by piece: each method builds its piece in text_ and Put writes
 * it. The constructor opens the document and Finish closes it, so Finish is needed even when no
 * file was checked. Within a file the order is BeginFile, findings, EndFindings, missing games,
 * EndFile, since each step closes the array that the one before left open.
 */
#include "report/json_report.h"

#include "report/finding_json.h"
#include "report/finding_text.h"
#include "report/json_text.h"
#include "util/version.h"

namespace lineward {

JsonReport::JsonReport(OutputStream& out, const Configuration& config) : ToolReport(out, config) {
  text_ = "{";
  AppendJsonMember(text_, "version", kVersion);
  text_ += ",\"files\":[";
  Put();
}

void JsonReport::BeginFile(std::string_view name) {
  // The comma goes ahead of every file but the first, so nothing has to know which file is the
  // last.
  text_ = first_file_ ? "\n{" : ",\n{";
  first_file_ = false;
  AppendJsonMember(text_, "name", name);
  text_ += ",\"findings\":[";
  first_item_ = true;
  Put();
}

void JsonReport::WriteFinding(const Finding& finding, int64_t line) {
  text_ = first_item_ ? "\n{" : ",\n{";
  first_item_ = false;
  AppendJsonMember(text_, "kind", KindName(finding.kind));
  text_ += ',';
  AppendJsonMember(text_, "line", line);
  if (finding.column != 0) {
    text_ += ',';
    AppendJsonMember(text_, "column", finding.column);
  }
  words_.clear();
  AppendMessage(words_, finding, config_);
  text_ += ',';
  AppendJsonMember(text_, "message", words_);
  words_.clear();
  AppendSentence(words_, finding, config_);
  text_ += ',';
  AppendJsonMember(text_, "text", words_);
  AppendFindingDetails(text_, finding, config_);
  text_ += '}';
  Put();
}

void JsonReport::EndFindings() {
  text_ = "],\"missingGames\":[";
  // The findings and the missing games share this flag, so it starts afresh for the second array.
  first_item_ = true;
  Put();
}

void JsonReport::MissingGame(const GameEntry& game) {
  text_ = first_item_ ? "\n{" : ",\n{";
  first_item_ = false;
  AppendJsonMember(text_, "name", game.name);
  text_ += ',';
  AppendJsonMember(text_, "description", game.description);
  text_ += '}';
  Put();
}

void JsonReport::EndFile(const RunCounters& counters) {
  text_ = "],\"counters\":" + JsonCounters(counters) + "}";
  Put();
}

void JsonReport::Finish() {
  text_ = "\n]}";
  Put();
  out_.WriteLineEnd();
}

void JsonReport::Put() {
  out_.Write(text_);
  text_.clear();
}

}  // namespace lineward
