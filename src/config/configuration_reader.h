#pragma once

#include <string>

#include "config/settings.h"
#include "platform/line_reader.h"

namespace lineward {

// Reads and checks the file `fileName`; FatalError("Could not find INI file.") if it won't open,
// with a hint naming the file and the system's reason.
Configuration ReadConfiguration(const std::string& fileName);

// Reads and checks the open `file` (a UTF-8 byte order mark at its start skipped), then closes
// it; FatalError on the first fault.
Configuration ReadConfiguration(LineReader& file);

}  // namespace lineward
