// Runs MAME for one listing. The child gets an argument vector, never a
// shell command line, so a path with blanks or shell characters is taken
// as written. Its standard input is /dev/null (MAME must not wait on the
// user), its standard output the descriptor the caller hands in, and its
// standard error ours, so MAME's complaints show on the screen.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/signals.h"

extern char** environ;

namespace lineward {

namespace {

// The file actions and attributes of a spawn, released on every path.
class SpawnSetup {
 public:
  explicit SpawnSetup(int stdout_fd) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdout_fd != STDOUT_FILENO) {
      posix_spawn_file_actions_adddup2(&actions_, stdout_fd, STDOUT_FILENO);
      if (stdout_fd > STDERR_FILENO) posix_spawn_file_actions_addclose(&actions_, stdout_fd);
    }
    // The child starts with no blocked signals and with SIGPIPE and SIGXFSZ
    // at their defaults, whatever this program does with them.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Starts `argv[0]` with `argv`; 0 or the error number of the failed start.
  int Spawn(pid_t& pid, const std::vector<const char*>& argv) const {
    return posix_spawn(&pid, argv[0], &actions_, &attributes_,
                       const_cast<char* const*>(argv.data()), environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

bool RunProgram(const std::string& path, const std::string& argument, int stdout_fd) {
  const SpawnSetup setup(stdout_fd);
  pid_t pid = 0;
  {
    // An interrupt that comes while the child starts still reaches it.
    const InterruptsHeld held;
    int error_number = setup.Spawn(pid, {path.c_str(), argument.c_str(), nullptr});
    // A script without a "#!" line: run it with the shell, as execvp would.
    if (error_number == ENOEXEC)
      error_number = setup.Spawn(pid, {"/bin/sh", path.c_str(), argument.c_str(), nullptr});
    if (error_number != 0) return false;
    GuardChild(pid);
  }
  // Waits for the end without reaping, so that the process id cannot be
  // given to another process while the interrupt handler may still use it.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  ForgetChild();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace lineward
