#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_buffer.h"
#include "platform/pipe.h"
#include "platform/process.h"
#include "util/fatal_error.h"

namespace lineward {

// One MAME query: `mamePath` + the executable's name started directly (no
// shell) with one listing option, its standard output a pipe of its own.
// Its listing is taken in as it comes (Drain, which never waits) and held
// until it is read, so that every query of the catalogue phase can run at
// once and none waits on a full pipe. What goes wrong in the start is kept
// until Finish, so that each failure is reported where its listing's turn
// comes.
class MameQuery {
 public:
  // `program` is `mamePath` + the executable's name, `arguments` the
  // listing option (and what it takes).
  MameQuery(std::vector<std::string> arguments, std::string program);
  MameQuery(const MameQuery&) = delete;
  MameQuery& operator=(const MameQuery&) = delete;

  // Makes the pipe and starts MAME.
  void Start();

  // Takes in what the pipe holds now, without waiting; true once the
  // listing is complete: every writer has closed the pipe, or MAME has
  // exited and the pipe holds nothing more (a process MAME left behind
  // with the pipe open does not keep the listing going), or MAME never
  // started. Throws IoFailure when a read fails, std::bad_alloc when there
  // is no memory for the listing.
  bool Drain();
  bool complete() const { return complete_; }
  // True when the last Drain stopped with more in the pipe: MAME writes
  // faster than a pipe's worth between two drains, and may be waiting.
  bool more_waiting() const { return more_waiting_; }

  // Every byte of the listing taken in so far.
  std::string_view listing() const { return listing_.view(); }

  // Once the listing is complete, waits for MAME to end. Throws
  // FatalError("Could not execute MAME.") when the pipe could not be made,
  // MAME could not be started, or it ended by a signal or with a non-zero
  // exit status (its listing may be cut short); the hint says which query
  // and what happened.
  void Finish();

  // MAME's process, or nullptr when it has not been started.
  ChildProcess* child() const { return child_.get(); }

 private:
  // The fatal error of a MAME that ended as `end`.
  FatalError Failed(const ChildEnd& end) const;

  std::vector<std::string> arguments_;
  std::string program_;
  std::string command_;    // "PROGRAM ARGUMENTS"
  std::string described_;  // "the query PROGRAM OPTION", for the hints
  std::string output_;     // "the output of PROGRAM OPTION", for a failed read
  OutputPipe pipe_;
  ByteBuffer listing_;
  bool complete_ = false;
  bool more_waiting_ = false;
  bool exited_ = false;  // MAME's end has been seen
  // How many more bytes are taken once MAME has exited: what the pipe can
  // hold, so that a process left behind writing on cannot keep it going.
  std::size_t left_after_exit_ = 0;
  std::unique_ptr<ChildProcess> child_;
  std::optional<FatalError> failure_;  // what went wrong in the start
};

}  // namespace lineward
