#include "run/scan_environment.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include "platform/files.h"
#include "platform/line_reader.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

namespace {

// `value` as a number from 1 to `largest`, decimal digits only; otherwise
// the fatal error that names `variable`.
uint64_t PositiveCount(const char* variable, const std::string& value, uint64_t largest) {
  uint64_t count = 0;
  bool digits_only = !value.empty();
  for (const char c : value) {
    digits_only = digits_only && c >= '0' && c <= '9';
    // Held just above the largest value, so that no number of digits overflows.
    if (digits_only) count = std::min(count * 10 + static_cast<uint64_t>(c - '0'), largest + 1);
  }
  if (!digits_only || count < 1 || count > largest) {
    const std::string name = variable;
    throw FatalError(
        name + " must be an integer from 1 to " + Decimal(static_cast<long long>(largest)) + ".",
        {name + " is \"" + value + "\": decimal digits only, 1 to " +
         Decimal(static_cast<long long>(largest))});
  }
  return count;
}

}  // namespace

ScanOptions ScanOptionsFrom(const std::optional<std::string>& threads,
                            const std::optional<std::string>& block_size,
                            unsigned hardware_threads) {
  ScanOptions options;
  options.threads = std::clamp(hardware_threads, 1u, kMaxDefaultThreads);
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
