// The interrupt handler and what it must reach. A handler cannot be handed
// an object, so the guarded swap files are on one program-wide list, the
// running children on another (process.cc), and the new corrected file's
// name is in `corrected_file` below. Both lists are only changed with the
// interrupts held, so the handler never walks a half-changed list and never
// reads a name that is being written. The corrected file's name is copied
// into its fixed buffer before its flag is set, and the flag is cleared
// before the buffer is touched again, so the handler never reads a
// half-written name.
#include "platform/signals.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/process.h"

namespace lineward {

namespace {

// The corrected file being written under a name of its own.
struct CorrectedFileCleanup {
  char path[PATH_MAX];
  volatile sig_atomic_t guarded;
};

CorrectedFileCleanup corrected_file;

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
    file.previous_ = nullptr;
    file.next_ = head_;
    if (head_ != nullptr) head_->previous_ = &file;
    head_ = &file;
    file.guarded_ = true;
  }

  static void Remove(GuardedFile& file) {
    (file.previous_ != nullptr ? file.previous_->next_ : head_) = file.next_;
    if (file.next_ != nullptr) file.next_->previous_ = file.previous_;
    file.previous_ = file.next_ = nullptr;
    file.guarded_ = false;
  }

  // For the handler: unlink is async-signal-safe, and c_str() only reads.
  static void EraseAll() {
    for (const GuardedFile* file = head_; file != nullptr; file = file->next_)
      ::unlink(file->path_.c_str());
  }

 private:
  static inline GuardedFile* head_ = nullptr;
};

namespace {

extern "C" void OnInterrupt(int signal_number) {
  // The interrupted code finds errno as it left it (ThreadSanitizer checks).
  const int saved_errno = errno;
  // The swap files go first: MAME may still be writing into one, which
  // does no harm once it has no name.
  GuardedFiles::EraseAll();
  if (corrected_file.guarded != 0) ::unlink(corrected_file.path);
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

void GuardCorrectedFile(const std::string& path) {
  corrected_file.guarded = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof corrected_file.path) return;
  std::memcpy(corrected_file.path, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  corrected_file.guarded = 1;
}

void ForgetCorrectedFile() { corrected_file.guarded = 0; }

GuardedFile::~GuardedFile() {
  if (guarded_) Erase();
}

void GuardedFile::Guard(std::string path) {
  if (guarded_) return;
  const InterruptsHeld held;
  path_ = std::move(path);
  GuardedFiles::Add(*this);
}

bool GuardedFile::Erase() {
  if (!guarded_) return false;
  const InterruptsHeld held;
  const bool erased = RemoveFile(path_);
  GuardedFiles::Remove(*this);
  return erased;
}

}  // namespace lineward
