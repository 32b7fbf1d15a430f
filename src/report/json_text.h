#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/run_counters.h"

namespace lineward {

// Appends `bytes` as a JSON string, quotes included: valid UTF-8 whatever
// the bytes, each byte of a sequence that is not UTF-8 written as U+FFFD;
// the quote, the backslash and the control characters escaped.
void AppendJsonString(std::string& out, std::string_view bytes);

// Appends `"key":` and the value.
void AppendJsonMember(std::string& out, std::string_view key, std::string_view text);
void AppendJsonMember(std::string& out, std::string_view key, int64_t number);

// The eight counters as one JSON object, in display order.
std::string JsonCounters(const RunCounters& counters);

}  // namespace lineward
