#pragma once

#include <cstdint>
#include <string_view>

#include "util/run_counters.h"

namespace lineward {

// The one integer syntax of the program: leading blanks, an optional sign,
// decimal digits or "$" and hexadecimal digits, nothing after them. Returns
// false (and sets `value` to 0) when `text` is not such a number.
bool ParseInteger(std::string_view text, int32_t& value);

// The value tests answer true when the value fails, and then add one to
// `counters.errorsFound`.

// More characters than `limit`; `excess` is the length minus the limit, or 0.
bool TooLong(RunCounters& counters, std::string_view value, uint8_t limit, uint8_t& excess);
// A character below code 32 or above 127.
bool HasBadChars(RunCounters& counters, std::string_view value);
// ParseInteger rejects the value.
bool NotInteger(RunCounters& counters, std::string_view value);
// Not one or more bare hexadecimal digits of at most 32 significant bits.
bool NotHexa(RunCounters& counters, std::string_view value);
// A character other than "-", "_", 0-9, A-Z, a-z.
bool NotAlphanumeric(RunCounters& counters, std::string_view value);

}  // namespace lineward
