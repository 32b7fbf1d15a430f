#pragma once

#include <functional>
#include <string_view>
#include <system_error>
#include <thread>

namespace lineward {

// Starts a thread that runs `work` with every asynchronous signal blocked,
// so that an interrupt always reaches the thread that started it, whose
// handler cleans up as the program expects. Throws std::system_error when
// no thread can be started.
std::thread StartWorkerThread(std::function<void()> work);

// Says on standard error that `what` could not be started, why (`error`),
// and what the program does `instead`: "lineward: cannot start WHAT:
// REASON; INSTEAD".
void NoteThreadNotStarted(std::string_view what, const std::system_error& error,
                          std::string_view instead);

}  // namespace lineward
