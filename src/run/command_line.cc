/*
 * Sorts the arguments into files and options in one pass from left to right. The first bad
 * argument stops it with `error` set, and `line` then keeps what was read before it.
 */
#include "run/command_line.h"

#include <string_view>

#include "util/text.h"

namespace lineward {

namespace {

// Compares an upper-case copy, so "-h" and "--Help" both match; the other options must be typed in
// lower case.
bool IsHelp(std::string_view argument) {
  std::string upper(argument);
  UpperCase(upper);
  return upper == "--HELP" || upper == "-H";
}

std::optional<ReportFormat> FormatNamed(std::string_view name) {
  if (name == "gnu") return ReportFormat::kGnu;
  if (name == "json") return ReportFormat::kJson;
  if (name == "sarif") return ReportFormat::kSarif;
  return std::nullopt;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
  constexpr std::string_view kReport = "--report=";
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Must come before the test of argument[0], which needs at least one character.
    if (argument.empty()) continue;
    // After "--" even "--check" is a file name.
    if (options_end || argument[0] != '-' || argument == "-") {
      line.files.emplace_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (IsHelp(argument)) {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--check") {
      line.check = true;
    } else if (argument.starts_with(kReport)) {
      // A later --report replaces an earlier one, and "--report=" with no name is an error.
      line.report = FormatNamed(argument.substr(kReport.size()));
      if (!line.report) {
        error = "unknown report format \"" + std::string(argument.substr(kReport.size())) +
                "\" (gnu, json or sarif); see lineward --help";
        return false;
      }
    } else {
      error = "unknown option \"" + std::string(argument) + "\"; see lineward --help";
      return false;
    }
  }
  return true;
}

}  // namespace lineward
