#pragma once

#include "config/settings.h"
#include "platform/output_stream.h"

namespace lineward {

// Writes the eleven lines of the usage screen, which show the configured
// FixName and FixTag.
void ShowUsage(Console& screen, const Settings& settings);

}  // namespace lineward
