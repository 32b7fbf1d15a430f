#pragma once

#include <map>
#include <string>
#include <vector>

namespace lineward::testing {

// What one run of the real executable produced.
struct RunResult {
  int exit_code = -1;
  std::string stdout_text;                         // elapsed time masked
  std::string stderr_text;                         // paths masked
  std::map<std::string, std::string> work_before;  // the current directory before the run
  std::map<std::string, std::string> work_files;   // the current directory after the run
  std::vector<std::string> temp_files;             // what TEMP holds after the run
};

// Runs the case folder `case_dir` in a fresh directory `root`:
//   root/bin/lineward (a copy of the executable) with the case's lineward.ini
//   beside it, root/mame/ with the case's stand-in MAME, root/work/ (the
//   current directory) with the case's work/ files, root/temp/ as TEMP.
// The configuration is the case's lineward.ini, or the shared base.ini with
// the case's ini-overrides applied, or none when the case has neither.
// "@ROOT@" in the configuration, env, args and stdout-to stands for `root`.
// A stdout-to file names where the screen goes instead of being captured.
// `scan_env` (NAME=value entries) is added to the run's environment, each
// unless the case's env sets that name itself.
RunResult RunCase(const std::string& case_dir, const std::string& root,
                  const std::vector<std::string>& scan_env = {});

// `text` with every `root` written as "@ROOT@" and the installed
// documentation's directory as "@DOCDIR@", so that an expected file holds
// neither.
std::string MaskPaths(std::string text, const std::string& root);

// Replaces the time in "Job done, in 00h 00m 00s 02"." with "<elapsed>".
std::string MaskElapsed(const std::string& screen);

}  // namespace lineward::testing
