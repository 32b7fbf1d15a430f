#pragma once

#include <string>
#include <vector>

namespace lineward::bench {

// What to run: a program, where, and where its standard output goes.
struct ChildCommand {
  std::vector<std::string> argv;  // argv[0] is looked up in PATH
  std::string cwd;                // empty: this directory
  std::string stdout_path;        // standard output and error go here (created, emptied)
  bool pseudo_terminal = false;   // instead: a new pseudo-terminal, drained and discarded
  std::vector<std::string> env;   // NAME=value entries added to this environment
};

// How one run went.
struct ChildResult {
  double seconds = 0;   // wall time from before the start to after the wait
  long max_rss_kb = 0;  // the child's peak resident memory (wait4's ru_maxrss)
  int exit_code = -1;   // -1 when it was killed or could not start
};

// Runs `command` and waits for it. Throws std::runtime_error when it cannot be
// started or a pseudo-terminal cannot be had.
ChildResult RunChild(const ChildCommand& command);

}  // namespace lineward::bench
