#pragma once

namespace lineward {

// Puts /dev/null, opened for reading only, on each of the descriptors 0, 1
// and 2 that is closed at start-up. Otherwise the next file opened would
// take that number, and the screen (or standard error, or MAME's standard
// error) would be written into the corrected file or read as a listing. A write
// to such a descriptor still fails, as it would have on the closed one.
void ReserveStandardDescriptors();

}  // namespace lineward
