#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lineward {

// The swap file name for the tick count `ticks`: `temp` and "/" when `temp`
// (the TEMP variable's value) is set and not empty, then HexWord of the high
// and of the low 16 bits, then ".TMP". Creates nothing. The name is a path
// and is never cut.
std::string MakeTempFileName(uint32_t ticks, const std::optional<std::string>& temp);

}  // namespace lineward
