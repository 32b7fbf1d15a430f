#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/tool_report.h"

namespace lineward {

// What the arguments ask for: options may stand before or after the file
// names, "--" ends them, an empty argument counts as none.
struct CommandLine {
  std::vector<std::string> files;      // the cheat files, as typed
  bool help = false;                   // --help or -h, any case
  bool version = false;                // --version
  bool check = false;                  // --check: check without writing
  std::optional<ReportFormat> report;  // --report=FORMAT
};

// Reads `argv[1]` to `argv[argc - 1]` into `line`. False for an argument
// that begins with "-" (and is not "-" alone) and is no option, or a
// --report of no known format: `error` then holds the line that says so.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);

}  // namespace lineward
