#pragma once

#include <string_view>

#include "config/settings.h"
#include "platform/output_stream.h"
#include "util/version.h"

namespace lineward {

// Writes the eleven lines of the usage screen, which show the configured
// FixName and FixTag.
void ShowUsage(Console& screen, const Settings& settings);

}  // namespace lineward
