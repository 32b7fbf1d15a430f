#pragma once

#include <optional>
#include <string>

#include "check/cheat_file_scanner.h"

namespace lineward {

// The most threads LINEWARD_THREADS may ask for, and the most the scan
// takes by itself: more than 16 gain nothing, the order-bound work on the
// calling thread being the limit by then.
inline constexpr unsigned kMaxThreads = 64;
inline constexpr unsigned kMaxDefaultThreads = 16;

// How the scan divides its work, from the environment:
// - LINEWARD_THREADS, when set and not empty, the threads that check the
//   lines, the calling one included (1: no worker thread); decimal digits
//   only, 1 to 64. Otherwise the processor's threads, at most 16.
// - LINEWARD_BLOCK_SIZE, when set and not empty, the most bytes read at a
//   time (for tests: small blocks put the seams everywhere); decimal digits
//   only, 1 to LineReader::kBlockSize. Otherwise kBlockSize.
// Anything else is FatalError("LINEWARD_THREADS must be an integer from 1
// to 64.") or its LINEWARD_BLOCK_SIZE counterpart, with the value as a hint.
ScanOptions ReadScanOptions();

// The same from the values given; `hardware_threads` 0 counts as 1.
// Exposed for testing.
ScanOptions ScanOptionsFrom(const std::optional<std::string>& threads,
                            const std::optional<std::string>& block_size,
                            unsigned hardware_threads);

}  // namespace lineward
