// Loaded with LD_PRELOAD into a run of lineward, this writes the process's
// peak resident memory (VmHWM, in KB) into the file that LINEWARD_PEAK_FILE
// names when the program ends. Unlike the ru_maxrss of wait4, which also
// counts the memory of the test process that forked the run, VmHWM covers
// the lineward program alone. Other programs of the run (MAME's shell and
// what it starts) write nothing.
#include <errno.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

__attribute__((destructor)) void WritePeakMemory() {
  const char* path = std::getenv("LINEWARD_PEAK_FILE");
  if (path == nullptr || std::strcmp(program_invocation_short_name, "lineward") != 0) return;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) std::ofstream(path) << std::atol(line.c_str() + 6) << "\n";
}

}  // namespace
