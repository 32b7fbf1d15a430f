/*
 * Turns two environment variables into the options of the scan. Reading the environment is kept
 * apart from judging the values, so ScanOptionsFrom depends on its arguments alone. Both kinds of
 * run call ReadScanOptions before they build the catalogue, so a bad value ends the run before
 * that work.
 */
#include "run/scan_environment.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include "platform/files.h"
#include "platform/line_reader.h"
#include "util/fatal_error.h"
#include "util/text.h"
#include "util/value_tests.h"

namespace lineward {

namespace {

// `value` as a number from 1 to `largest`, decimal digits only; otherwise
// the fatal error that names `variable`.
uint64_t PositiveCount(const char* variable, const std::string& value, uint64_t largest) {
  const std::optional<uint64_t> count = ParseCount(value, largest);
  if (!count) {
    const std::string name = variable;
    throw FatalError(
        name + " must be an integer from 1 to " + Decimal(static_cast<long long>(largest)) + ".",
        {name + " is \"" + value + "\": decimal digits only, 1 to " +
         Decimal(static_cast<long long>(largest))});
  }
  return *count;
}

}  // namespace

ScanOptions ScanOptionsFrom(const std::optional<std::string>& threads,
                            const std::optional<std::string>& block_size,
                            unsigned hardware_threads) {
  ScanOptions options;
  // The lower bound matters because hardware_concurrency may return 0 when it cannot tell. So 0
  // gives 1 thread, 8 gives 8 and 32 gives 16.
  options.threads = std::clamp(hardware_threads, 1u, kMaxDefaultThreads);
  // A value given by the user replaces the default and may go past 16, up to kMaxThreads.
  if (threads && !threads->empty())
    options.threads = PositiveCount("LINEWARD_THREADS", *threads, kMaxThreads);
  if (block_size && !block_size->empty())
    options.block_size = PositiveCount("LINEWARD_BLOCK_SIZE", *block_size, LineReader::kBlockSize);
  return options;
}

ScanOptions ReadScanOptions() {
  return ScanOptionsFrom(GetEnvironment("LINEWARD_THREADS"), GetEnvironment("LINEWARD_BLOCK_SIZE"),
                         std::thread::hardware_concurrency());
}

}  // namespace lineward
