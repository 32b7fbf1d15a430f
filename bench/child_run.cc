// Starts one program for a measurement and waits for it. With a
// pseudo-terminal the child's standard output and error are the terminal's
// slave side, so the program sees a real terminal; this process drains the
// master side, as a terminal emulator would, until the child has closed it.

#include "child_run.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lineward::bench {

namespace {

// A pseudo-terminal pair: the master for this process, the slave for the child.
struct Terminal {
  int master = -1;
  int slave = -1;
};

Terminal OpenTerminal() {
  Terminal terminal;
  terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal.master < 0 || ::grantpt(terminal.master) != 0 || ::unlockpt(terminal.master) != 0)
    throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
  const char* name = ::ptsname(terminal.master);
  if (name != nullptr) terminal.slave = ::open(name, O_RDWR | O_NOCTTY);
  if (terminal.slave < 0)
    throw std::runtime_error(std::string("pseudo-terminal slave: ") + std::strerror(errno));
  return terminal;
}

// In the child: everything set up, then the program. Never returns.
[[noreturn]] void StartProgram(const ChildCommand& command, int terminal_slave) {
  if (!command.cwd.empty() && ::chdir(command.cwd.c_str()) != 0) ::_exit(126);
  for (const std::string& entry : command.env) {
    const std::size_t equals = entry.find('=');
    ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  int out = terminal_slave;
  if (out >= 0) {
    // A session of its own, with the slave as its controlling terminal.
    ::setsid();
    ::ioctl(out, TIOCSCTTY, 0);
  } else {
    out = ::open(command.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(126);
  }
  const int in = ::open("/dev/null", O_RDONLY);
  if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// Reads and drops what the child writes to the terminal, until the last
// slave descriptor is closed (the read then fails with EIO).
void DrainTerminal(int master) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    return;
  }
}

}  // namespace

ChildResult RunChild(const ChildCommand& command) {
  if (command.argv.empty()) throw std::runtime_error("nothing to run");
  Terminal terminal;
  if (command.pseudo_terminal) terminal = OpenTerminal();

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) StartProgram(command, terminal.slave);
  if (command.pseudo_terminal) {
    // Only the child holds the slave now, so its end ends the draining.
    ::close(terminal.slave);
    DrainTerminal(terminal.master);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
  const auto end = std::chrono::steady_clock::now();
  if (command.pseudo_terminal) ::close(terminal.master);

  ChildResult result;
  result.seconds = std::chrono::duration<double>(end - start).count();
  result.max_rss_kb = usage.ru_maxrss;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace lineward::bench
