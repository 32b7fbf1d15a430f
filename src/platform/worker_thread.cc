#include "platform/worker_thread.h"

#include <signal.h>

#include <iostream>

namespace lineward {

// A new thread starts with the signal mask of the thread that starts it:
// everything is blocked for the moment of the start.
std::thread StartWorkerThread(std::function<void()> work) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  struct Restore {
    sigset_t* mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, mask, nullptr); }
  } restore{&old};
  return std::thread(std::move(work));
}

void NoteThreadNotStarted(std::string_view what, const std::system_error& error,
                          std::string_view instead) {
  std::cerr << "lineward: cannot start " << what << ": " << error.code().message() << "; "
            << instead << '\n'
            << std::flush;
}

}  // namespace lineward
