#pragma once

#include <string>

#include "config/settings.h"
#include "platform/line_reader.h"
#include "util/run_counters.h"

namespace lineward {

// Opens the configuration file `fileName`, reads and checks it, and gives
// the settings, the executable list and the field definitions. Any failure
// to open it (a missing file, a directory) is FatalError("Could not find
// INI file."); every fault of its content is a FatalError with its message.
// The value tests used on the way count in `counters`.
Configuration ReadConfiguration(const std::string& fileName, RunCounters& counters);

// The same on an already open `file`, which is closed afterwards.
Configuration ReadConfiguration(LineReader& file, RunCounters& counters);

}  // namespace lineward
