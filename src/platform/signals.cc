// The interrupt handler and what it must reach. A handler cannot be handed
// an object, so the guarded files (the new corrected file) are on one
// program-wide list and the running children on another
// (process.cc). Both lists are only changed with the interrupts held, so
// the handler never walks a half-changed list and never reads a name that
// is being written.
#include "platform/signals.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/process.h"

namespace lineward {

namespace {

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t InterruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal_number : kInterruptSignals) sigaddset(&signals, signal_number);
  return signals;
}

// What the handler writes on standard error as the process ends; changed
// only with the interrupts held. A plain array, which no destructor ends
// while a late signal may still read it.
char interrupt_note[1024];
std::size_t interrupt_note_size = 0;

// Gives `signal_number` the action `handler`, blocking `mask` while it
// runs. Returns "" or what failed, as a line for standard error.
std::string SetAction(int signal_number, void (*handler)(int), const sigset_t& mask) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  if (::sigaction(signal_number, &action, nullptr) == 0) return {};
  return std::string("cannot set the action of SIG") + ::sigabbrev_np(signal_number) + ": " +
         std::strerror(errno);
}

std::string SetAction(int signal_number, void (*handler)(int)) {
  sigset_t none;
  sigemptyset(&none);
  return SetAction(signal_number, handler, none);
}

}  // namespace

// The guarded files.
class GuardedFiles {
 public:
  static void Add(GuardedFile& file) {
    guarded_.Add(file);
    file.guarded_ = true;
  }

  static void Remove(GuardedFile& file) {
    guarded_.Remove(file);
    file.guarded_ = false;
  }

  // For the handler: unlink is async-signal-safe, and c_str() only reads.
  static void EraseAll() {
    guarded_.ForEach([](const GuardedFile& file) { ::unlink(file.path_.c_str()); });
  }

 private:
  static inline IntrusiveList<GuardedFile, &GuardedFile::link_> guarded_;
};

namespace {

extern "C" void OnInterrupt(int signal_number) {
  // It never returns, so errno needs no saving. The files go first: what
  // matters most is that no half-written file is left behind.
  GuardedFiles::EraseAll();
  // MAME runs in process groups of its own, which a Ctrl-C on the terminal
  // does not reach, and when the signal was sent to this process alone the
  // queries would otherwise run on with nobody to read their listings.
  StopRunningChildren();
  if (interrupt_note_size > 0) {
    // The user's last word on what became of the corrected file; nothing
    // is to be done if the write fails.
    const ssize_t written = ::write(STDERR_FILENO, interrupt_note, interrupt_note_size);
    static_cast<void>(written);
  }
  // The signal comes again, now with its default action, as soon as it is
  // let in: the process ends by it and its parent sees which it was.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  // Still here: process 1 of its namespace (a container without an init)
  // ignores a signal that it sends itself with the default action. It ends
  // all the same, with the exit code a shell gives an end by the signal.
  ::_exit(128 + signal_number);
}

}  // namespace

std::string IgnoreBrokenPipe() { return SetAction(SIGPIPE, SIG_IGN); }

std::string IgnoreFileSizeLimit() { return SetAction(SIGXFSZ, SIG_IGN); }

std::string DefaultChildSignal() { return SetAction(SIGCHLD, SIG_DFL); }

std::string CleanUpOnInterrupt() {
  std::string failures;
  for (const int signal_number : kInterruptSignals) {
    struct sigaction old {};
    if (::sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    // One handler at a time: a second signal waits until the first has
    // ended the process.
    const std::string failure = SetAction(signal_number, OnInterrupt, InterruptSignals());
    if (failure.empty()) continue;
    if (!failures.empty()) failures += "; ";
    failures += failure;
  }
  return failures;
}

void SetInterruptNote(std::string_view line) {
  const InterruptsHeld held;
  interrupt_note_size = line.copy(interrupt_note, sizeof interrupt_note);
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t signals = InterruptSignals();
  ::pthread_sigmask(SIG_BLOCK, &signals, &old_mask_);
}

InterruptsHeld::~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr); }

GuardedFile::~GuardedFile() {
  if (guarded_) Erase();
}

void GuardedFile::Guard(std::string path) {
  if (guarded_) return;
  const InterruptsHeld held;
  path_ = std::move(path);
  GuardedFiles::Add(*this);
}

void GuardedFile::Release() {
  if (!guarded_) return;
  const InterruptsHeld held;
  GuardedFiles::Remove(*this);
}

bool GuardedFile::Erase() {
  if (!guarded_) return false;
  const InterruptsHeld held;
  const bool erased = RemoveFile(path_);
  GuardedFiles::Remove(*this);
  return erased;
}

}  // namespace lineward
