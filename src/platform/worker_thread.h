#pragma once

#include <functional>
#include <thread>

namespace lineward {

// Starts a thread that runs `work` with every asynchronous signal blocked,
// so that an interrupt always reaches the thread that started it, whose
// handler cleans up as the program expects. Throws std::system_error when
// no thread can be started.
std::thread StartWorkerThread(std::function<void()> work);

}  // namespace lineward
