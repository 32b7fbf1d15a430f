#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/output_stream.h"

namespace lineward {

// A swap file that has just been created, and its open descriptor.
struct SwapFile {
  std::string name;
  int fd = -1;
};

// Creates a new swap file, exclusively and for its owner only, named by
// MakeTempFileName from `ticks` and `temp`; when that name is taken it counts
// on to the next tick value. Throws FatalError("Could not open swap file.")
// when no swap file can be created (`temp` names a missing directory, say).
SwapFile CreateSwapFile(uint32_t ticks, const std::optional<std::string>& temp);

// Runs `mamePath` + `exeName` with the single argument `option`, its standard
// output in a new swap file (named from the tick count and `temp`, the TEMP
// value), and waits for it. `screen` is flushed first, so that what MAME
// writes on standard error comes after our text. Returns the swap file's
// name; throws FatalError("Could not execute MAME.") when MAME cannot be
// started, after removing the swap file. Until EraseSwapFile erases it, the
// swap file is erased by the interrupt handler too (CleanUpOnInterrupt).
std::string RunMameQuery(std::string_view option, const std::string& exeName,
                         const std::string& mamePath, const std::optional<std::string>& temp,
                         OutputStream& screen);

}  // namespace lineward
