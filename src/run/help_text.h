#pragma once

#include <string_view>

namespace lineward {

// What --help writes: the synopsis, the options, where the configuration
// file is looked for, the environment variables, the exit codes and the
// manual page. The one place of this text.
std::string_view HelpText();

}  // namespace lineward
