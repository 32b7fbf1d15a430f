#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace lineward {

// Makes a write to a closed pipe fail with EPIPE instead of killing the
// process, so that it is reported like any other write failure.
void IgnoreBrokenPipe();

// Makes a write beyond the file size limit (ulimit -f) fail with EFBIG
// instead of killing the process, so that it is reported like any other
// write failure.
void IgnoreFileSizeLimit();

// Installs the handler of SIGINT, SIGTERM and SIGHUP (each one that is not
// ignored: a run started with nohup keeps ignoring SIGHUP). The handler
// passes the signal on to the guarded child, erases the guarded swap file
// and the guarded new corrected file, and then ends the process by the
// signal's default action, so that the exit status shows the signal.
void CleanUpOnInterrupt();

// Holds SIGINT, SIGTERM and SIGHUP back while it lives (they are delivered
// when it goes), so that a file can be created or erased and guarded or
// forgotten in one step.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t old_mask_;
};

// Remembers `path` as the swap file that the interrupt handler erases (one
// at a time: it replaces any other). A path too long to be created is not
// remembered.
void GuardSwapFile(const std::string& path);

// Erases the file `path`, with the interrupts held back, and forgets it
// when it is the guarded swap file (also when the erase fails); true when
// it was erased.
bool EraseSwapFile(const std::string& path);

// Remembers `path` as the new corrected file that the interrupt handler
// erases (one at a time: it replaces any other), so that an interrupted run
// leaves the previous corrected file as it was and nothing beside it. A
// path too long to be created is not remembered. Call it with the
// interrupts held, in one step with the file's creation.
void GuardCorrectedFile(const std::string& path);

// Forgets the guarded corrected file, with the interrupts held, in one step
// with its rename or its removal.
void ForgetCorrectedFile();

// Remembers `pid` as the child that the interrupt handler passes the signal
// on to; ForgetChild before the child is reaped, so that the handler never
// signals a process id that has been used again.
void GuardChild(pid_t pid);

// Forgets the guarded child.
void ForgetChild();

}  // namespace lineward
