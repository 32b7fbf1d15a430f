#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "util/run_counters.h"

namespace lineward {

// The counters as they stood when each of the corrected file's recent
// buffers was handed to the thread that writes it. A write that fails
// behind the scan is met a few buffers later than it was made; the run then
// shows the counters of the buffer that failed, the very numbers at which a
// write on the scan's own thread would have stopped it.
class HandedCounters {
 public:
  void Record(std::uint64_t buffer, const RunCounters& counters) {
    slots_[buffer % kSlots] = {buffer, counters};
  }

  // The counters recorded for `buffer`; nullptr when they are no longer held.
  const RunCounters* Find(std::uint64_t buffer) const {
    const Slot& slot = slots_[buffer % kSlots];
    return slot.buffer == buffer ? &slot.counters : nullptr;
  }

 private:
  // Far more than the buffers that can be on their way at once.
  static constexpr std::size_t kSlots = 64;

  struct Slot {
    std::uint64_t buffer = std::numeric_limits<std::uint64_t>::max();
    RunCounters counters;
  };
  std::array<Slot, kSlots> slots_;
};

}  // namespace lineward
