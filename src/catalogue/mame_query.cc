#include "catalogue/mame_query.h"

#include <cerrno>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "util/fatal_error.h"
#include "util/temp_files.h"

namespace lineward {

namespace {
// How many taken names a swap file gives up after: stale swap files are
// rare, a directory full of them is a fault of its own.
constexpr uint32_t kMaxSwapNameTries = 65536;
}  // namespace

SwapFile CreateSwapFile(uint32_t ticks, const std::optional<std::string>& temp) {
  for (uint32_t tries = 0; tries < kMaxSwapNameTries; ++tries) {
    std::string name = MakeTempFileName(ticks + tries, temp);
    const int fd = CreateExclusive(name);
    if (fd >= 0) return SwapFile{std::move(name), fd};
    if (errno != EEXIST) break;
  }
  throw FatalError("Could not open swap file.");
}

std::string RunMameQuery(std::string_view option, const std::string& exeName,
                         const std::string& mamePath, const std::optional<std::string>& temp,
                         OutputStream& screen) {
  screen.Flush();
  SwapFile swap;
  {
    // From the moment it exists until EraseSwapFile, an interrupt erases it.
    const InterruptsHeld held;
    swap = CreateSwapFile(TickCount(), temp);
    GuardSwapFile(swap.name);
  }
  // The stream owns the descriptor: it is closed on every way out.
  OutputStream swap_output(swap.fd, swap.name, OutputStream::LineEnd::kLf, true);
  const bool started = RunProgram(mamePath + exeName, std::string(option), swap.fd);
  swap_output.Close();
  if (!started) {
    EraseSwapFile(swap.name);
    throw FatalError("Could not execute MAME.");
  }
  return swap.name;
}

}  // namespace lineward
