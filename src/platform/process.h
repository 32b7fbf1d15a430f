#pragma once

#include <string>

namespace lineward {

// Starts the program `path` directly (no shell) with the single argument
// `argument`, its standard output going to `stdout_fd`, its standard input
// from /dev/null and its standard error shared with ours, and waits for it.
// A file the kernel refuses as a format it cannot run (ENOEXEC) is run as a
// shell script with /bin/sh, as execvp does. Returns false when the program
// could not be started; the program's own exit status is not looked at.
bool RunProgram(const std::string& path, const std::string& argument, int stdout_fd);

}  // namespace lineward
