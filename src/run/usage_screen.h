#pragma once

#include <string_view>

#include "config/settings.h"
#include "platform/output_stream.h"

namespace lineward {

inline constexpr std::string_view kVersion = "2.2";

// True when the first argument, upper-cased, asks for the usage screen:
// "/?", "--HELP" or "-H".
bool IsUsageRequest(std::string_view cheatFileName);

// Writes the eleven lines of the usage screen, which show the configured
// FixName and FixTag.
void ShowUsage(Console& screen, const Settings& settings);

// Writes "lineward 2.2" and a line end: what --version shows.
void ShowVersion(Console& screen);

}  // namespace lineward
