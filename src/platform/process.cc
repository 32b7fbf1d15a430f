// Runs MAME for the listings. The child gets an argument vector, never a
// shell command line, so a path with blanks or shell characters is taken
// as written. Its standard input is /dev/null (MAME must not wait on the
// user), its standard output the descriptor the caller hands in, and its
// standard error ours, so MAME's complaints show on the screen.
//
// Each child leads a process group of its own, so that stopping it also
// stops whatever it started. Every running child is on one list that the
// interrupt handler walks; the list is only changed with the interrupts
// held, so the handler never sees it half changed. A child that has ended
// stays on it, unreaped, until its group has been ended (what it started
// may still run): a process id is free for another process only once it
// has been reaped, so neither Stop nor the handler ever signals a group
// that has been given to a stranger.
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/signals.h"

extern char** environ;

namespace lineward {

namespace {

// How long a stopped child's group has after SIGTERM before SIGKILL.
constexpr int64_t kGraceMilliseconds = 200;
// How often a stopping group is looked at within the grace.
constexpr int kPollMilliseconds = 5;

// The file actions and attributes of a spawn, released on every path.
// Every set-up call is checked: a start that was not set up as asked (its
// standard output not the pipe, its signals not reset) must not run.
class SpawnSetup {
 public:
  explicit SpawnSetup(int stdout_fd) {
    if (Failed(posix_spawn_file_actions_init(&actions_))) return;
    actions_made_ = true;
    if (Failed(posix_spawnattr_init(&attributes_))) return;
    attributes_made_ = true;
    if (Failed(posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0)))
      return;
    if (stdout_fd != STDOUT_FILENO) {
      if (Failed(posix_spawn_file_actions_adddup2(&actions_, stdout_fd, STDOUT_FILENO))) return;
      if (stdout_fd > STDERR_FILENO &&
          Failed(posix_spawn_file_actions_addclose(&actions_, stdout_fd)))
        return;
    }
    // The child starts with no blocked signals and with SIGPIPE and SIGXFSZ
    // at their defaults, whatever this program does with them.
    sigset_t signals;
    sigemptyset(&signals);
    if (Failed(posix_spawnattr_setsigmask(&attributes_, &signals))) return;
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGXFSZ);
    if (Failed(posix_spawnattr_setsigdefault(&attributes_, &signals))) return;
    // A new process group, whose id is the child's process id.
    if (Failed(posix_spawnattr_setpgroup(&attributes_, 0))) return;
    Failed(posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP));
  }
  ~SpawnSetup() {
    if (attributes_made_) posix_spawnattr_destroy(&attributes_);
    if (actions_made_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Starts `argv[0]` with `argv`; 0 or the error number of the failed start
  // (or of the set-up call that failed, and then nothing is started).
  int Spawn(pid_t& pid, const std::vector<const char*>& argv) const {
    if (error_number_ != 0) return error_number_;
    return posix_spawn(&pid, argv[0], &actions_, &attributes_,
                       const_cast<char* const*>(argv.data()), environ);
  }

 private:
  // Keeps the error number `result` of a set-up call; true when it failed.
  bool Failed(int result) {
    error_number_ = result;
    return result != 0;
  }

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
  bool actions_made_ = false;
  bool attributes_made_ = false;
  int error_number_ = 0;
};

}  // namespace

// The running children, and the stop of their groups. Everything here that
// the interrupt handler reaches is async-signal-safe: kill, waitpid, poll,
// clock_gettime, and no allocation.
class RunningChildren {
 public:
  static void Add(ChildProcess& child) {
    running_.Add(child);
    child.running_ = true;
  }

  static void Remove(ChildProcess& child) {
    running_.Remove(child);
    child.running_ = false;
  }

  // Stops the groups of the children that `for_each(f)` hands to `f`.
  template <class ForEach>
  static void StopGroups(ForEach for_each) {
    for_each([](ChildProcess& child) {
      child.reaped_ = false;
      child.group_gone_ = false;
      ::kill(-child.pid_, SIGTERM);
      // A stopped process (SIGTTOU, say, for writing to a terminal that
      // stops background output) takes SIGTERM only once it goes on.
      ::kill(-child.pid_, SIGCONT);
    });
    const int64_t deadline = MonotonicMilliseconds() + kGraceMilliseconds;
    for (;;) {
      bool all_gone = true;
      for_each([&](ChildProcess& child) { all_gone = GroupGone(child) && all_gone; });
      if (all_gone || MonotonicMilliseconds() >= deadline) break;
      ::poll(nullptr, 0, kPollMilliseconds);
    }
    for_each([](ChildProcess& child) {
      if (child.group_gone_) return;
      ::kill(-child.pid_, SIGKILL);
      if (!child.reaped_) {
        while (::waitpid(child.pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
      }
    });
  }

  static void StopAll() {
    StopGroups([](auto stop) { running_.ForEach(stop); });
  }

 private:
  // Whether no process is left in `child`'s group; reaps the child once it
  // has ended.
  static bool GroupGone(ChildProcess& child) {
    if (child.group_gone_) return true;
    if (!child.reaped_) {
      const pid_t reaped = ::waitpid(child.pid_, nullptr, WNOHANG);
      if (reaped == 0 || (reaped < 0 && errno != ECHILD)) return false;
      child.reaped_ = true;
    }
    // The reaped child's id stays reserved while any process is left in its
    // group, so the group cannot be taken by another.
    child.group_gone_ = ::kill(-child.pid_, 0) != 0 && errno == ESRCH;
    return child.group_gone_;
  }

  static inline IntrusiveList<ChildProcess, &ChildProcess::link_> running_;
};

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& path,
                                                  const std::vector<std::string>& arguments,
                                                  int stdout_fd) {
  const SpawnSetup setup(stdout_fd);
  // The vectors of both starts, made before either: nothing allocates once
  // interrupts are held.
  std::vector<const char*> argv = {path.c_str()};
  std::vector<const char*> shell_argv = {"/bin/sh", "--", path.c_str()};
  for (const std::string& argument : arguments) {
    argv.push_back(argument.c_str());
    shell_argv.push_back(argument.c_str());
  }
  argv.push_back(nullptr);
  shell_argv.push_back(nullptr);
  // Made before the start, so that nothing can fail between the start and
  // the child's joining the list.
  std::unique_ptr<ChildProcess> child(new ChildProcess());
  int error_number = 0;
  {
    // An interrupt that comes while the child starts finds it on the list.
    const InterruptsHeld held;
    error_number = setup.Spawn(child->pid_, argv);
    // A script without a "#!" line: run it with the shell, as execvp would.
    // The path may begin with a dash, which the shell must not take for an
    // option.
    if (error_number == ENOEXEC) {
      error_number = setup.Spawn(child->pid_, shell_argv);
    }
    if (error_number == 0) RunningChildren::Add(*child);
  }
#ifdef SYS_pidfd_open
  // Close-on-exec by itself. Without it (an old kernel) ends are only seen
  // when looked for.
  if (error_number == 0)
    child->end_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, child->pid_, 0));
#endif
  if (error_number == 0) return child;
  child.reset();
  errno = error_number;
  return nullptr;
}

ChildProcess::~ChildProcess() {
  if (running_) Stop();
  if (end_fd_ >= 0) ::close(end_fd_);
}

void ChildProcess::LookForEnd(int options) {
  // WNOWAIT: seen, not reaped.
  siginfo_t info{};
  int result = 0;
  while ((result = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT | options)) <
             0 &&
         errno == EINTR) {
  }
  if (result < 0) {
    ended_ = true;
    end_ = {ChildEnd::How::kUnknown, errno};
  } else if (info.si_pid != 0) {  // 0: still running (WNOHANG)
    ended_ = true;
    end_ = info.si_code == CLD_EXITED ? ChildEnd{ChildEnd::How::kExited, info.si_status}
                                      : ChildEnd{ChildEnd::How::kSignaled, info.si_status};
  }
}

bool ChildProcess::HasEnded() {
  if (!ended_ && running_) LookForEnd(WNOHANG);
  return ended_ || !running_;
}

ChildEnd ChildProcess::Wait() {
  if (!ended_ && running_) LookForEnd(0);
  return end_;
}

void ChildProcess::Stop() {
  ChildProcess* const self = this;
  StopChildren({&self, 1});
}

void StopChildren(std::span<ChildProcess* const> children) {
  // Held throughout, so the handler never stops a group twice.
  const InterruptsHeld held;
  RunningChildren::StopGroups([&](auto stop) {
    for (ChildProcess* child : children)
      if (child->running()) stop(*child);
  });
  for (ChildProcess* child : children)
    if (child->running()) RunningChildren::Remove(*child);
}

void AwaitAnEnd(std::span<ChildProcess* const> children, int milliseconds) {
  std::vector<pollfd> ends;
  bool all_seen = true;
  bool all_told = true;  // every child not seen to end has a pidfd
  for (ChildProcess* child : children) {
    if (child->ended_ || !child->running_) continue;
    all_seen = false;
    if (child->end_fd_ >= 0)
      ends.push_back({child->end_fd_, POLLIN, 0});
    else
      all_told = false;
  }
  if (all_seen) return;
  if (!all_told) {
    SleepMilliseconds(milliseconds);
    return;
  }
  ::poll(ends.data(), ends.size(), milliseconds);
}

void StopRunningChildren() { RunningChildren::StopAll(); }

std::string SignalName(int signal_number) {
  const char* name = ::strsignal(signal_number);
  return name != nullptr ? name : "signal " + std::to_string(signal_number);
}

}  // namespace lineward
