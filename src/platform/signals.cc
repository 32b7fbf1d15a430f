#include "platform/signals.h"

#include <signal.h>

namespace lineward {

void IgnoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

}  // namespace lineward
