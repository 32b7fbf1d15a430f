#pragma once

namespace lineward {

// The program: runs the whole check and returns the exit code (0 after a
// normal run or the usage screen, 1 after a fatal error, 2 after an input or
// output failure).
int RunMain(int argc, char** argv);

}  // namespace lineward
