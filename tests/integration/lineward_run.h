#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace lineward::testing {

// A directory tree for runs of the real executable: root/bin/lineward (a
// copy) with lineward.ini beside it (the end-to-end cases' base.ini with
// `ini_overrides` applied, "Key=value" lines), root/mame/ (the shared
// stand-in MAME), root/work/ and root/temp/, in a ScopedTempDir.
class RunTree {
 public:
  explicit RunTree(const std::string& ini_overrides = "");

  const std::string& root() const { return dir_.path(); }
  std::string bin() const { return dir_.File("bin"); }
  std::string mame() const { return dir_.File("mame"); }
  std::string work() const { return dir_.File("work"); }
  std::string temp() const { return dir_.File("temp"); }
  // Writes an executable stand-in MAME `name` into mame/.
  void AddMame(const std::string& name, const std::string& script) const;
  // The names in temp/, sorted.
  std::vector<std::string> TempFiles() const;

 private:
  ScopedTempDir dir_;
};

// How one run is started.
struct RunOptions {
  std::vector<std::string> args = {"cheat.dat"};  // after argv[0]
  std::string directory;                    // the current directory; the tree's work/ when empty
  std::vector<std::string> env;             // "NAME=value", after PATH, LC_ALL and TEMP
  std::string stdout_path;                  // root/stdout when empty
  std::string stderr_path;                  // root/stderr when empty
  int stderr_fd = -1;                       // instead of stderr_path, when set
  std::optional<uid_t> uid;                 // run as this user (the tree is made readable for it)
  std::optional<long> file_size_limit;      // RLIMIT_FSIZE in bytes
  std::optional<long> address_space_limit;  // RLIMIT_AS in bytes
  std::string preload;                      // LD_PRELOAD
  bool own_process_group = false;
  std::vector<int> closed_fds;  // standard descriptors to close before the start
};

// What a finished run gave.
struct RunOutcome {
  int status = 0;           // as waitpid gives it
  std::string stdout_text;  // empty when stdout went elsewhere
  std::string stderr_text;
};

// Starts lineward from `tree` with `options`; returns its process id.
pid_t StartLineward(const RunTree& tree, const RunOptions& options);

// Waits for the run `pid` started with `options` and collects its outcome.
RunOutcome WaitLineward(pid_t pid, const RunTree& tree, const RunOptions& options);

// StartLineward, then WaitLineward.
RunOutcome RunLineward(const RunTree& tree, const RunOptions& options = {});

// The exit code of a wait status, or 128 + the signal that ended it.
int ExitCode(int status);

// A cheat database of one Pac-Man section of `count` correct cheat lines,
// about 40 bytes each.
std::string CheatFile(long count);

// The number of line ends (LF) in the file `path`, read in blocks.
long CountLines(const std::string& path);

}  // namespace lineward::testing
