#pragma once

#include <signal.h>

#include <string>
#include <string_view>

#include "platform/intrusive_list.h"

namespace lineward {

// Each of these returns "" when the action is set, or else what failed, as
// a line for standard error ("cannot set the action of SIGPIPE: ...").

// Makes a write to a closed pipe fail with EPIPE instead of killing the
// process, so that it is reported like any other write failure.
std::string IgnoreBrokenPipe();

// Makes a write beyond the file size limit (ulimit -f) fail with EFBIG
// instead of killing the process, so that it is reported like any other
// write failure.
std::string IgnoreFileSizeLimit();

// Puts SIGCHLD back to its default action. A parent that ignores it hands
// the ignoring on, and then the system reaps our children unasked and how
// MAME ended could not be told.
std::string DefaultChildSignal();

// Installs the handler of SIGINT, SIGTERM and SIGHUP (each one that is not
// ignored: a run started with nohup keeps ignoring SIGHUP). The handler
// erases every guarded file (the new corrected file), stops
// every running child's process group (StopRunningChildren), writes the
// interrupt note, and then ends the process by the signal's default action,
// so that the exit status shows the signal. Where that action is ignored
// (process 1 of a PID namespace) it exits with 128 + the signal's number.
std::string CleanUpOnInterrupt();

// Makes `line` (with its line end; "" for none) what the interrupt handler
// writes on standard error: what became of the corrected file. Only its
// first 1024 bytes are kept.
void SetInterruptNote(std::string_view line);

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

// A file that the interrupt handler erases (the new corrected file), from
// Guard until Erase or Release. Any number can be guarded at
// once. While guarded it stays at one address, since the handler's list
// holds it.
class GuardedFile {
 public:
  GuardedFile() = default;
  // Erases the file when it is still guarded.
  ~GuardedFile();
  GuardedFile(const GuardedFile&) = delete;
  GuardedFile& operator=(const GuardedFile&) = delete;

  // Guards `path`, a file that has just been created. Call it with the
  // interrupts held from before the file was created, so that no interrupt
  // can find the file unguarded. Does nothing when already guarding one.
  void Guard(std::string path);

  // Erases the file, with the interrupts held, and no longer guards it
  // (also when the erase fails); true when it was erased, false when it
  // could not be or when nothing is guarded.
  bool Erase();

  // No longer guards the file and leaves it where it is (it has been
  // renamed, say). Call it with the interrupts held, in one step with what
  // makes the file the user's.
  void Release();

  // The name that Guard was given; empty before.
  const std::string& path() const { return path_; }

 private:
  friend class GuardedFiles;
  std::string path_;
  bool guarded_ = false;
  ListLink<GuardedFile> link_;
};

}  // namespace lineward
