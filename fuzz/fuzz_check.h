#pragma once

#include <cstdio>
#include <cstdlib>

namespace lineward::fuzz {

// Stops the run (a crash for libFuzzer) with `what` on standard error when
// `condition` is false; unlike assert it stays on in every build type.
inline void FuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace lineward::fuzz
