// The interrupt handler and what it must reach. A handler cannot be handed
// an object, so the guarded files (the swap files, the new corrected file)
// are on one program-wide list and the running children on another
// (process.cc). Both lists are only changed with the interrupts held, so
// the handler never walks a half-changed list and never reads a name that
// is being written.
#include "platform/signals.h"

#include <unistd.h>

#include <cerrno>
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
  // The interrupted code finds errno as it left it (ThreadSanitizer checks).
  const int saved_errno = errno;
  // The files go first: MAME may still be writing into a swap file, which
  // does no harm once it has no name.
  GuardedFiles::EraseAll();
  // MAME runs in process groups of its own, which a Ctrl-C on the terminal
  // does not reach, and when the signal was sent to this process alone the
  // queries would otherwise run on with nobody to read their listings.
  StopRunningChildren();
  // The signal is held back while its handler runs; it is delivered again,
  // now with the default action, the moment the handler returns.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);
  errno = saved_errno;
}

}  // namespace

void IgnoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

void IgnoreFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

void DefaultChildSignal() { signal(SIGCHLD, SIG_DFL); }

void CleanUpOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // One handler at a time: a second signal waits until the first has ended
  // the process.
  action.sa_mask = InterruptSignals();
  for (const int signal_number : kInterruptSignals) {
    struct sigaction old {};
    if (::sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t signals = InterruptSignals();
  ::sigprocmask(SIG_BLOCK, &signals, &old_mask_);
}

InterruptsHeld::~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr); }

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
