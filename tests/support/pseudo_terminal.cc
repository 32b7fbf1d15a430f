/*
 * Opens a pseudo-terminal pair, sets its output modes and window size, and reads what arrives at
 * the master. The constructor works on local descriptors and moves them into the members once the
 * modes are set, so an earlier failure leaves the members unopened. Resize acts on the member
 * master, so it has to follow that move.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lineward::testing {

PseudoTerminal::PseudoTerminal(TerminalSize size) {
  // O_NOCTTY keeps the terminal from becoming this process's own controlling terminal.
  Descriptor master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  const char* name = nullptr;
  // The slave cannot be opened before unlockpt.
  if (!master.is_open() || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0 ||
      (name = ::ptsname(master.get())) == nullptr) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return;
  }
  Descriptor slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave.is_open()) {
    ADD_FAILURE() << "open " << name << ": " << std::strerror(errno);
    return;
  }
  // A terminal as a shell leaves it, of the size a person's window has.
  termios modes{};
  bool ready = ::tcgetattr(slave.get(), &modes) == 0;
  // ONLCR has no effect unless OPOST is on.
  modes.c_oflag |= OPOST | ONLCR;
  ready = ready && ::tcsetattr(slave.get(), TCSANOW, &modes) == 0;
  if (!ready) {
    ADD_FAILURE() << "setting up " << name << ": " << std::strerror(errno);
    return;
  }
  master_ = std::move(master);
  slave_ = std::move(slave);
  if (!Resize(size)) {
    ADD_FAILURE() << "setting the size of " << name << ": " << std::strerror(errno);
    master_.Close();
    slave_.Close();
  }
}

bool PseudoTerminal::Resize(TerminalSize size) const {
  // winsize puts rows first, TerminalSize columns.
  const winsize window{static_cast<unsigned short>(size.rows),
                       static_cast<unsigned short>(size.columns), 0, 0};
  return ::ioctl(master_.get(), TIOCSWINSZ, &window) == 0;
}

std::string PseudoTerminal::ReadUntilClosed() const {
  std::string received;
  // Close this process's slave first, or the end never comes.
  while (ReadInto(master_.get(), received) != ReadStatus::kEnd) {
  }
  return received;
}

}  // namespace lineward::testing
