/*
 * Passes each call of a check on to two reports, so that the checking code deals with a single
 * one. The pair holds references and owns neither report, so both must outlive it. ToolReport's
 * Finish is not passed on: it has to be called on that report itself.
 */
#pragma once

#include <span>
#include <string_view>

#include "check/report.h"

namespace lineward {

// Two reports of one check, `first` told everything before `second`: the
// corrected file and the findings for a tool.
class ReportPair final : public Report {
 public:
  ReportPair(Report& first, Report& second) : first_(first), second_(second) {}

  void BeginFile(std::string_view name) override {
    first_.BeginFile(name);
    second_.BeginFile(name);
  }
  void Line(const ScannedLine& line) override {
    first_.Line(line);
    second_.Line(line);
  }
  void EndBlock() override {
    first_.EndBlock();
    second_.EndBlock();
  }
  void EndLines(std::span<const Finding> found) override {
    first_.EndLines(found);
    second_.EndLines(found);
  }
  void MissingGame(const GameEntry& game) override {
    first_.MissingGame(game);
    second_.MissingGame(game);
  }
  void EndFile(const RunCounters& counters) override {
    first_.EndFile(counters);
    second_.EndFile(counters);
  }
  // One report that needs the lines, or the details, is enough for the pair to ask for them.
  bool writes_lines() const override { return first_.writes_lines() || second_.writes_lines(); }
  bool wants_details() const override { return first_.wants_details() || second_.wants_details(); }

 private:
  Report& first_;
  Report& second_;
};

}  // namespace lineward
