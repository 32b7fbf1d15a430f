#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/mame_query.h"
#include "platform/process.h"

namespace lineward {

// Every MAME query of the catalogue phase. Each starts when it is added,
// so that all of them run at once; while one listing is awaited, every
// pipe is drained, so that no MAME waits on a full pipe while another's
// listing is read. The pipes are looked at a round at a time with a short
// pause between rounds rather than at each of MAME's writes: MAME writes a
// few bytes a call, and a reader woken for each would slow it down. A
// query's end cuts the pause short, so that its listing's end is seen at
// once. When
// the phase ends (normally or not), the process group of every query is
// ended (what a query left running is stopped), one grace for all.
class MameQueries {
 public:
  MameQueries() = default;
  // Ends every query's process group.
  ~MameQueries();
  MameQueries(const MameQueries&) = delete;
  MameQueries& operator=(const MameQueries&) = delete;

  // Starts the query of `program` (`mamePath` + the executable's name) with
  // `arguments`; it stays here until the phase ends.
  MameQuery& Start(std::vector<std::string> arguments, std::string program);

  // Drains every pipe until `query` has taken in more bytes or is
  // complete. With `pause`, the first round waits a little first (the
  // caller has just taken all that came, and MAME needs a moment to write
  // more), unless a pipe held more than one drain takes. Throws as
  // MameQuery::Drain does.
  void AwaitMore(MameQuery& query, bool pause);

 private:
  std::vector<std::unique_ptr<MameQuery>> queries_;
  std::vector<ChildProcess*> children_;
  bool more_waiting_ = false;  // the last round left more in a pipe
};

}  // namespace lineward
