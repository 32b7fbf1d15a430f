// The interrupt handler and what it must reach. A handler cannot be handed
// an object, so the swap file's name and the child's process id live in the
// program-wide variable `cleanup` below, the new corrected file's name in
// `corrected_file`. A name is copied into its fixed buffer before its flag
// (`swap_guarded`, `guarded`) is set, and the flag is cleared before the
// buffer is touched again, so the handler never reads a half-written name.
#include "platform/signals.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/files.h"

namespace lineward {

namespace {

struct InterruptCleanup {
  char swap_path[PATH_MAX];
  volatile sig_atomic_t swap_guarded;
  volatile sig_atomic_t child_pid;  // 0: no child running
};

static_assert(sizeof(pid_t) <= sizeof(sig_atomic_t), "a process id must fit a sig_atomic_t");

InterruptCleanup cleanup;

// The corrected file being written under a name of its own, guarded like
// the swap file.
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

extern "C" void OnInterrupt(int signal_number) {
  // MAME is ended too: when the signal came from the terminal it has its
  // own copy already, when it was sent to this process alone the child
  // would otherwise run on with nobody to read its listing.
  const pid_t child = cleanup.child_pid;
  if (child > 0) ::kill(child, signal_number);
  if (cleanup.swap_guarded != 0) ::unlink(cleanup.swap_path);
  if (corrected_file.guarded != 0) ::unlink(corrected_file.path);
  // The signal is held back while its handler runs; it is delivered again,
  // now with the default action, the moment the handler returns.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);
}

}  // namespace

void IgnoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

void IgnoreFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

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

void GuardSwapFile(const std::string& path) {
  cleanup.swap_guarded = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof cleanup.swap_path) return;
  std::memcpy(cleanup.swap_path, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  cleanup.swap_guarded = 1;
}

bool EraseSwapFile(const std::string& path) {
  const InterruptsHeld held;
  const bool erased = RemoveFile(path);
  if (cleanup.swap_guarded != 0 && path == cleanup.swap_path) cleanup.swap_guarded = 0;
  return erased;
}

void GuardCorrectedFile(const std::string& path) {
  corrected_file.guarded = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof corrected_file.path) return;
  std::memcpy(corrected_file.path, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  corrected_file.guarded = 1;
}

void ForgetCorrectedFile() { corrected_file.guarded = 0; }

void GuardChild(pid_t pid) { cleanup.child_pid = pid; }

void ForgetChild() { cleanup.child_pid = 0; }

}  // namespace lineward
