#pragma once

#include <string>

#include "support/descriptor.h"

namespace lineward::testing {

// The size of a terminal's window.
struct TerminalSize {
  int columns = 80;
  int rows = 24;
};

// A pseudo-terminal for a child process: the child writes to the slave side
// as to a person's terminal, and this process reads from the master side
// what the terminal received. Both sides are closed on exec.
class PseudoTerminal {
 public:
  // Opens a pair of the window size `size`, its output processed as a shell
  // leaves it ("\n" goes out as CR LF). The test fails when none can be had;
  // the descriptors are then -1.
  explicit PseudoTerminal(TerminalSize size = {});

  int master() const { return master_.get(); }

  // Gives the window the size `size`, as a person resizing it does: the
  // kernel tells the terminal's foreground processes (SIGWINCH). Returns
  // false when the system refuses.
  bool Resize(TerminalSize size) const;
  int slave() const { return slave_.get(); }

  // Closes this process's slave side once a child holds its own copy, so
  // that the master side reports the end when the child's copy closes.
  void CloseSlave() { slave_.Close(); }

  // Everything the terminal receives until every slave side is closed
  // (the master side blocks, as it does unless made otherwise).
  std::string ReadUntilClosed() const;

 private:
  Descriptor master_;
  Descriptor slave_;
};

}  // namespace lineward::testing
