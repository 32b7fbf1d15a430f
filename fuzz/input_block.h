#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/line_reader.h"

namespace lineward::fuzz {

// Makes one read of `reader`, a reader of an input in memory, take the
// whole input with room to spare, as a read of LineReader::kBlockSize takes
// the whole of any smaller file: the same blocks, the same lines, no line
// given in pieces. Only the block is smaller, so that an input of a few
// hundred bytes does not cost a megabyte that the sanitizers' allocator
// maps afresh and faults in page by page every time.
inline void FitBlockToInput(LineReader& reader) {
  reader.SetBlockSize(std::min<std::size_t>(reader.size() + 1, LineReader::kBlockSize));
}

}  // namespace lineward::fuzz
