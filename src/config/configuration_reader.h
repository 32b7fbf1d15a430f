#pragma once

#include <string>

#include "config/settings.h"
#include "platform/line_reader.h"

namespace lineward {

// Reads and checks the file `fileName`; FatalError("Could not find INI file.") if it won't open,
// with a hint naming the file and the system's reason.
Configuration ReadConfiguration(const std::string& fileName);

// Reads and checks the open `file` (a UTF-8 byte order mark at its start skipped), then closes
// it; FatalError on the first fault, with a hint naming `fileName` and the faulty line.
Configuration ReadConfiguration(LineReader& file,
                                const std::string& fileName = "the configuration file");

}  // namespace lineward
