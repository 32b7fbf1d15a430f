#pragma once

namespace lineward {

// Makes a write to a closed pipe fail with EPIPE instead of killing the
// process, so that it is reported like any other write failure.
void IgnoreBrokenPipe();

}  // namespace lineward
