#pragma once

#include <cstdio>
#include <cstdlib>

// Marks a function that belongs to a target's own checks. The fuzzer's
// coverage leaves it out: a check's loop over every byte would otherwise
// cost a callback for each comparison and count its own branches as new
// behaviour of the code under test. The sanitizers still watch it.
#define LINEWARD_FUZZ_CHECK_ONLY __attribute__((no_sanitize("coverage")))

namespace lineward::fuzz {

// Stops the run (a crash for libFuzzer) with `what` on standard error when
// `condition` is false; unlike assert it stays on in every build type.
inline void FuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace lineward::fuzz
