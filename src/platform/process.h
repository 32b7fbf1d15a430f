#pragma once

#include <sys/types.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/intrusive_list.h"

namespace lineward {

// How a child process ended.
struct ChildEnd {
  enum class How {
    kExited,    // `code` is its exit status
    kSignaled,  // `code` is the signal that ended it
    kUnknown,   // its end could not be waited for; `code` is the error number
  };
  How how = How::kUnknown;
  int code = 0;

  // True for an exit with status 0.
  bool succeeded() const { return how == How::kExited && code == 0; }
};

// A program started without waiting for it, in a process group of its own
// (so a Ctrl-C on the terminal does not reach it: the interrupt handler
// stops it instead, see StopRunningChildren). Its end is seen (HasEnded,
// Wait) without reaping it: until Stop, its process id, and so its group's
// id, stays reserved, so that the group can be ended after the child
// itself has gone without any risk of signalling a stranger. It stays at
// one address while it runs, since the handler's list holds it, so Start
// hands it out by unique_ptr.
class ChildProcess {
 public:
  // Starts `path` directly (no shell) with the arguments `arguments`, its
  // standard output going to `stdout_fd`, its standard input from
  // /dev/null and its standard error shared with ours. A file the kernel
  // refuses as a format it cannot run (ENOEXEC) is run as a shell script
  // with /bin/sh, as execvp does. Returns nullptr, errno set, when the
  // program could not be started (also when the start could not be set up).
  static std::unique_ptr<ChildProcess> Start(const std::string& path,
                                             const std::vector<std::string>& arguments,
                                             int stdout_fd);

  // Stops the child, as Stop does, when it has not been stopped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // True once the child has ended (then Wait returns at once). Never waits.
  bool HasEnded();

  // Waits until the child has ended and says how it ended; once it has
  // been stopped, says how it ended before (kUnknown with code 0 when that
  // was never seen). Does not reap it, and waits for nothing else in its
  // group.
  ChildEnd Wait();

  // Ends the child's process group: SIGTERM, then SIGKILL to whatever is
  // left after a short grace; the child is reaped. Does nothing when the
  // child has been stopped already.
  void Stop();

  // True until the child has been stopped (its group ended, it reaped).
  bool running() const { return running_; }

 private:
  friend class RunningChildren;
  friend void AwaitAnEnd(std::span<ChildProcess* const> children, int milliseconds);
  ChildProcess() = default;
  // Looks for the child's end without reaping it, waiting for it unless
  // `options` holds WNOHANG; records it in end_ once seen.
  void LookForEnd(int options);

  pid_t pid_ = 0;    // also the id of its process group
  int end_fd_ = -1;  // a pidfd, readable once the child has ended; -1 if none
  bool running_ = false;
  bool ended_ = false;  // its end has been seen
  ChildEnd end_;
  // The state of a stop in progress (RunningChildren::StopGroups).
  bool reaped_ = false;
  bool group_gone_ = false;
  // Its place on the list of running children, which the interrupt handler walks.
  ListLink<ChildProcess> link_;
};

// Waits until one of `children` that has not been seen to end ends, or
// `milliseconds` have passed, or a signal comes; never longer. Where the
// system cannot tell of a child's end (no pidfd), it waits the whole time.
void AwaitAnEnd(std::span<ChildProcess* const> children, int milliseconds);

// Stops every child of `children` that is still running, as
// ChildProcess::Stop does, with one grace for all of them.
void StopChildren(std::span<ChildProcess* const> children);

// For the interrupt handler: stops every running child as StopChildren
// does. Async-signal-safe. The handler ends the process afterwards, so the
// children's objects are left as they are.
void StopRunningChildren();

// The system's description of the signal `signal_number` ("Killed" for
// SIGKILL).
std::string SignalName(int signal_number);

}  // namespace lineward
