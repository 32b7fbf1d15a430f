#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/line_reader.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "util/fatal_error.h"

namespace lineward {

// Creates a new swap file, exclusively and for its owner only, named by
// MakeTempFileName from `ticks` and `temp`, and guards it in `swap` (the
// interrupt handler erases it from the moment it exists). When the name is
// taken it counts on to the next tick value. Returns the open descriptor;
// throws FatalError("Could not open swap file.") when no swap file can be
// created (`temp` names a missing directory, say).
int CreateSwapFile(uint32_t ticks, const std::optional<std::string>& temp, GuardedFile& swap);

// One MAME query: `mamePath` + the executable's name started directly (no
// shell) with one listing option, its standard output in a swap file of its
// own. The swap file is made, MAME started and later waited for in three
// steps, so that every query of the catalogue phase can run at once; what
// goes wrong in the first two is kept until the third, so that each failure
// is reported where its listing's turn comes. From its creation until it is
// erased, the swap file is erased by the interrupt handler too, and MAME is
// stopped by it while it runs.
class MameQuery {
 public:
  // Creates the swap file, named from the tick count and `temp` (the TEMP
  // value). `program` is `mamePath` + the executable's name.
  MameQuery(std::string_view option, std::string program, const std::optional<std::string>& temp);
  // Stops MAME when it still runs and erases the swap file.
  ~MameQuery();
  MameQuery(const MameQuery&) = delete;
  MameQuery& operator=(const MameQuery&) = delete;

  // Starts MAME, unless the swap file could not be created.
  void Start();

  // Waits for MAME to end and opens its listing. Throws FatalError: "Could
  // not open swap file." when the swap file could not be created or opened
  // (or its name no longer holds the file MAME wrote into); "Could not
  // execute MAME." when MAME could not be started or ended by a signal or
  // with a non-zero exit status (its listing may be cut short). The hints
  // say which query and what happened.
  std::unique_ptr<LineReader> Finish();

  // The size of the listing that Finish opened, in bytes.
  int64_t listing_bytes() const { return listing_bytes_; }

  // Erases the swap file, once it has been read.
  void EraseSwapFile() { swap_.Erase(); }

  // MAME's process, or nullptr when it has not been started.
  ChildProcess* child() const { return child_.get(); }

 private:
  // "the query PROGRAM OPTION", for the hints.
  std::string Described() const;
  // The fatal error of a MAME that ended as `end`, having written `bytes`.
  FatalError Failed(const ChildEnd& end, int64_t bytes) const;

  std::string option_;
  std::string program_;
  GuardedFile swap_;
  int swap_fd_ = -1;  // MAME's standard output, open until its listing is
  int64_t listing_bytes_ = 0;
  std::unique_ptr<ChildProcess> child_;
  std::optional<FatalError> failure_;  // what went wrong before the wait
};

}  // namespace lineward
