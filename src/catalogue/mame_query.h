#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// One MAME query: MAME started with one listing option, its standard output
// in a swap file of its own. It is started at once and finished later, when
// its listing is to be read, and whatever went wrong at the start is kept
// until then: each failure is reported where its listing's turn comes.
class MameQuery {
 public:
  // Stops MAME when it still runs and erases the swap file.
  ~MameQuery();
  MameQuery(const MameQuery&) = delete;
  MameQuery& operator=(const MameQuery&) = delete;

  // Waits for MAME to end and returns the swap file's name, which then
  // holds everything MAME wrote to its standard output. Throws FatalError:
  // "Could not open swap file." when the swap file could not be created,
  // "Could not execute MAME." when MAME could not be started or ended by a
  // signal or with a non-zero exit status (its listing may be cut short);
  // the hints say which query and what happened.
  const std::string& Finish();

  // Erases the swap file, once it has been read.
  void EraseSwapFile() { swap_.Erase(); }

  // MAME's process, or nullptr when it could not be started.
  ChildProcess* child() const { return child_.get(); }

 private:
  friend std::unique_ptr<MameQuery> RunMameQuery(std::string_view option,
                                                 const std::string& exeName,
                                                 const std::string& mamePath,
                                                 const std::optional<std::string>& temp);
  MameQuery(std::string_view option, std::string program)
      : option_(option), program_(std::move(program)) {}

  // "the query PROGRAM OPTION", for the hints.
  std::string Described() const;

  std::string option_;
  std::string program_;  // mamePath + the executable's name
  GuardedFile swap_;
  int swap_fd_ = -1;  // MAME's standard output, until it has ended
  std::unique_ptr<ChildProcess> child_;
  std::optional<FatalError> failure_;  // what went wrong at the start
};

// Starts `mamePath` + `exeName` with the single argument `option` (no
// shell), its standard output in a new swap file named from the tick count
// and `temp` (the TEMP value), and returns without waiting. Never throws
// for a swap file that cannot be created or a MAME that cannot be started:
// Finish reports them. From its creation until it is erased, the swap file
// is erased by the interrupt handler too, and MAME is stopped by it.
std::unique_ptr<MameQuery> RunMameQuery(std::string_view option, const std::string& exeName,
                                        const std::string& mamePath,
                                        const std::optional<std::string>& temp);

}  // namespace lineward
