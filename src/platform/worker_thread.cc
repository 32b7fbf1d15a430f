#include "platform/worker_thread.h"

#include <signal.h>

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

}  // namespace lineward
