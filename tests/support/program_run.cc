// Starts a program for a test and waits for it. The child is made with
// fork, so that everything a test sets (user, resource limit, closed
// descriptors, a controlling terminal) is set in the child itself, between
// fork and exec, with system calls only. A failure there travels back
// through a pipe that exec closes, so "could not start" is told apart from
// the program's own exit status. While waiting, one poll loop reads the
// captured pipes and the terminal and feeds the input, so no pipe fills up
// and stalls the run; the loop ends when the program has ended, not when
// its last child has closed its copies of the streams.

#include "support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace lineward::testing {

namespace {

// The call of the child's setup that failed, what it was made on (or
// nullptr), and its errno. The pointers are good in the parent too: they
// point at literals and at the options' strings, and fork copied the
// address space.
struct ChildFailure {
  const char* call;
  const char* subject;
  int error;
};

// What the child does between fork and exec, prepared by the parent so that
// the child only makes system calls. A descriptor -1 is left closed.
struct ChildSetup {
  const char* program;
  std::vector<char*> argv, envp;
  const char* directory;  // nullptr: stay
  std::array<int, 3> streams;
  int terminal = -1;  // the slave side that becomes the controlling terminal
  bool own_process_group;
  std::optional<long> file_size_limit;
  std::optional<long> address_space_limit;
  std::optional<uid_t> user;
  int failure_pipe;
};

[[noreturn]] void Fail(const ChildSetup& setup, const char* call, const char* subject = nullptr) {
  const ChildFailure failure{call, subject, errno};
  (void)!::write(setup.failure_pipe, &failure, sizeof failure);
  ::_exit(127);
}

[[noreturn]] void ChildMain(const ChildSetup& setup) {
  if (setup.terminal >= 0) {
    if (::setsid() < 0) Fail(setup, "setsid");
    if (::ioctl(setup.terminal, TIOCSCTTY, 0) != 0) Fail(setup, "ioctl TIOCSCTTY");
  } else if (setup.own_process_group && ::setpgid(0, 0) != 0) {
    Fail(setup, "setpgid");
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number)
    if (signal_number != SIGKILL && signal_number != SIGSTOP)
      ::sigaction(signal_number, &default_action, nullptr);
  if (setup.directory != nullptr && ::chdir(setup.directory) != 0)
    Fail(setup, "chdir", setup.directory);
  // Each source moves above the standard numbers first, so that one source
  // may be a standard descriptor that another stream replaces.
  std::array<int, 3> sources;
  for (int fd = 0; fd < 3; ++fd) {
    sources[fd] = setup.streams[fd];
    if (sources[fd] >= 0 && (sources[fd] = ::fcntl(sources[fd], F_DUPFD_CLOEXEC, 3)) < 0)
      Fail(setup, "fcntl F_DUPFD_CLOEXEC");
  }
  for (int fd = 0; fd < 3; ++fd) {
    if (sources[fd] < 0)
      ::close(fd);
    else if (::dup2(sources[fd], fd) < 0)
      Fail(setup, "dup2");
  }
  if (setup.file_size_limit) {
    const rlimit limit{static_cast<rlim_t>(*setup.file_size_limit),
                       static_cast<rlim_t>(*setup.file_size_limit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) Fail(setup, "setrlimit RLIMIT_FSIZE");
  }
  if (setup.address_space_limit) {
    const rlimit limit{static_cast<rlim_t>(*setup.address_space_limit),
                       static_cast<rlim_t>(*setup.address_space_limit)};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) Fail(setup, "setrlimit RLIMIT_AS");
  }
  if (setup.user) {
    if (::setgroups(0, nullptr) != 0) Fail(setup, "setgroups");
    if (::setgid(*setup.user) != 0) Fail(setup, "setgid");
    if (::setuid(*setup.user) != 0) Fail(setup, "setuid");
  }
  ::execve(setup.program, setup.argv.data(), setup.envp.data());
  Fail(setup, "execve", setup.program);
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string ShellQuoted(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789_-+=/.,:@%") == std::string::npos)
    return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string SystemError(const std::string& call) { return call + ": " + std::strerror(errno); }

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

std::string ProgramOptions::CommandLine() const {
  std::string line;
  if (!directory.empty()) line += "cd " + ShellQuoted(directory) + " && ";
  line += "env -i";
  for (const std::string& entry : env) line += " " + ShellQuoted(entry);
  if (!preload.empty()) line += " " + ShellQuoted("LD_PRELOAD=" + preload);
  line += " " + ShellQuoted(program);
  for (std::size_t i = 1; i < args.size(); ++i) line += " " + ShellQuoted(args[i]);
  return line;
}

int ProgramResult::exit_code() const {
  if (!started) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ProgramResult::signal() const { return started && WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

ProgramRun::ProgramRun(const ProgramOptions& options) : command_line_(options.CommandLine()) {
  const std::string error = Start(options);
  result_.started = error.empty();
  result_.start_error = error;
  if (!error.empty()) ADD_FAILURE() << "could not start " << command_line_ << "\n" << error;
}

ProgramRun::~ProgramRun() {
  if (pid_ < 0 || waited_) return;
  Kill();
  Reap(true);
}

ProgramRun::ProgramRun(ProgramRun&& other) noexcept
    : command_line_(std::move(other.command_line_)),
      timeout_(other.timeout_),
      deadline_(other.deadline_),
      group_leader_(other.group_leader_),
      pid_(std::exchange(other.pid_, -1)),
      pidfd_(std::move(other.pidfd_)),
      stdin_pipe_(std::move(other.stdin_pipe_)),
      stdout_pipe_(std::move(other.stdout_pipe_)),
      stderr_pipe_(std::move(other.stderr_pipe_)),
      terminal_(std::move(other.terminal_)),
      input_(std::move(other.input_)),
      input_written_(other.input_written_),
      waited_(other.waited_),
      result_(std::move(other.result_)) {}

std::string ProgramRun::Start(const ProgramOptions& options) {
  const Stream* streams[3] = {&options.stdin_from, &options.stdout_to, &options.stderr_to};
  for (const Stream* stream : streams)
    if (stream->kind() == Stream::Kind::kTerminal && !terminal_) {
      terminal_.emplace(options.terminal_size);
      if (terminal_->master() < 0) return "no pseudo-terminal";
      if (!SetNonBlocking(terminal_->master())) return SystemError("fcntl");
    }

  // The child's ends of its streams; this process's copies close when the
  // child has them.
  std::vector<Descriptor> child_ends;
  ChildSetup setup{};
  for (int fd = 0; fd < 3; ++fd) {
    const Stream& stream = *streams[fd];
    const bool input = fd == STDIN_FILENO;
    int& child_fd = setup.streams[static_cast<std::size_t>(fd)];
    child_fd = -1;
    switch (stream.kind()) {
      case Stream::Kind::kClosed:
        break;
      case Stream::Kind::kNull:
      case Stream::Kind::kPath: {
        const std::string path = stream.kind() == Stream::Kind::kNull ? "/dev/null" : stream.text();
        const int flags = input ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
        child_ends.emplace_back(::open(path.c_str(), flags | O_CLOEXEC, 0666));
        if (!child_ends.back().is_open()) return SystemError("open " + path);
        child_fd = child_ends.back().get();
        break;
      }
      case Stream::Kind::kCapture:
      case Stream::Kind::kBytes: {
        if (input != (stream.kind() == Stream::Kind::kBytes))
          return "standard stream " + std::to_string(fd) + " cannot be " +
                 (input ? "captured" : "fed bytes");
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return SystemError("pipe2");
        Descriptor read_end(ends[0]), write_end(ends[1]);
        Descriptor& ours = input ? stdin_pipe_ : fd == STDOUT_FILENO ? stdout_pipe_ : stderr_pipe_;
        ours = input ? std::move(write_end) : std::move(read_end);
        child_ends.push_back(input ? std::move(read_end) : std::move(write_end));
        if (!SetNonBlocking(ours.get())) return SystemError("fcntl");
        child_fd = child_ends.back().get();
        if (input) input_ = stream.text();
        break;
      }
      case Stream::Kind::kFd:
        child_fd = stream.fd();
        break;
      case Stream::Kind::kTerminal:
        child_fd = terminal_->slave();
        break;
    }
  }

  std::vector<std::string> args = options.args, env = options.env;
  if (!options.preload.empty()) env.push_back("LD_PRELOAD=" + options.preload);
  setup.program = options.program.c_str();
  setup.argv = Pointers(args);
  setup.envp = Pointers(env);
  setup.directory = options.directory.empty() ? nullptr : options.directory.c_str();
  setup.terminal = terminal_ ? terminal_->slave() : -1;
  setup.own_process_group = options.own_process_group;
  setup.file_size_limit = options.file_size_limit;
  setup.address_space_limit = options.address_space_limit;
  setup.user = options.user;
  int failure_ends[2];
  if (::pipe2(failure_ends, O_CLOEXEC) != 0) return SystemError("pipe2");
  Descriptor failure_read(failure_ends[0]), failure_write(failure_ends[1]);
  setup.failure_pipe = failure_write.get();

  timeout_ = options.timeout;
  deadline_ = std::chrono::steady_clock::now() + timeout_;
  group_leader_ = terminal_.has_value() || options.own_process_group;
  const pid_t pid = ::fork();
  if (pid < 0) return SystemError("fork");
  if (pid == 0) ChildMain(setup);
  pid_ = pid;
  failure_write.Close();
  child_ends.clear();
  if (terminal_) terminal_->CloseSlave();

  // Nothing comes through the pipe once exec has closed it.
  ChildFailure failure{};
  ssize_t got;
  while ((got = ::read(failure_read.get(), &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof failure)) {
    Reap(true);
    pid_ = -1;
    std::string call = failure.call;
    if (failure.subject != nullptr) call += std::string(" ") + failure.subject;
    return call + ": " + std::strerror(failure.error);
  }
#ifdef SYS_pidfd_open
  pidfd_ = Descriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
#endif
  return "";
}

void ProgramRun::FeedInput() {
  // A program that has closed its input must not end this process by
  // SIGPIPE: the signal is held during the write, and taken back if it came.
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  const ssize_t wrote =
      ::write(stdin_pipe_.get(), input_.data() + input_written_, input_.size() - input_written_);
  if (wrote < 0 && errno == EPIPE) {
    const timespec now{0, 0};
    ::sigtimedwait(&pipe_signal, nullptr, &now);
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (wrote > 0) input_written_ += static_cast<std::size_t>(wrote);
  if ((wrote < 0 && errno != EAGAIN && errno != EINTR) || input_written_ == input_.size())
    stdin_pipe_.Close();  // the program reads the end of its input
}

bool ProgramRun::Reap(bool block) {
  for (;;) {
    const pid_t got = ::waitpid(pid_, &result_.status, block ? 0 : WNOHANG);
    if (got == pid_) return true;
    if (got == 0) return false;
    if (errno != EINTR) {
      ADD_FAILURE() << SystemError("waitpid") << " for " << command_line_;
      return true;
    }
  }
}

void ProgramRun::Kill() { ::kill(group_leader_ ? -pid_ : pid_, SIGKILL); }

ProgramResult ProgramRun::Wait() {
  if (waited_ || pid_ < 0) {
    waited_ = true;
    return result_;
  }
  waited_ = true;
  struct Output {
    int fd;
    std::string* bytes;
    bool open;
  } outputs[] = {
      {stdout_pipe_.get(), &result_.stdout_text, stdout_pipe_.is_open()},
      {stderr_pipe_.get(), &result_.stderr_text, stderr_pipe_.is_open()},
      {terminal_ ? terminal_->master() : -1, &result_.terminal_text, terminal_.has_value()},
  };
  if (stdin_pipe_.is_open() && input_.empty()) stdin_pipe_.Close();

  for (bool ended = false; !ended;) {
    std::vector<pollfd> polled;
    for (const Output& output : outputs)
      if (output.open) polled.push_back({output.fd, POLLIN, 0});
    if (stdin_pipe_.is_open()) polled.push_back({stdin_pipe_.get(), POLLOUT, 0});
    if (pidfd_.is_open()) polled.push_back({pidfd_.get(), POLLIN, 0});

    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !result_.timed_out) {
      result_.timed_out = true;
      Kill();
      ADD_FAILURE() << "timed out after " << timeout_.count() << " ms, killed: " << command_line_;
    }
    // Killed, the program ends at once; without a process descriptor the
    // loop looks for its end every few milliseconds.
    int timeout_ms = result_.timed_out ? -1 : static_cast<int>(left.count());
    if (!pidfd_.is_open()) timeout_ms = timeout_ms < 0 ? 10 : std::min(timeout_ms, 10);
    if (::poll(polled.data(), polled.size(), timeout_ms) < 0 && errno != EINTR) {
      ADD_FAILURE() << SystemError("poll") << " for " << command_line_;
      Kill();
      Reap(true);
      break;
    }

    for (const pollfd& ready : polled) {
      if (ready.revents == 0) continue;
      if (ready.fd == stdin_pipe_.get()) FeedInput();
      for (Output& output : outputs)
        if (output.open && ready.fd == output.fd)
          output.open = ReadInto(output.fd, *output.bytes) != ReadStatus::kEnd;
    }
    ended = Reap(false);
  }

  // The program has ended, so all it wrote is there to be read now.
  for (Output& output : outputs) {
    ReadStatus status = ReadStatus::kData;
    while (output.open && status == ReadStatus::kData) status = ReadInto(output.fd, *output.bytes);
  }
  stdin_pipe_.Close();
  return result_;
}

ProgramResult RunToEnd(const ProgramOptions& options) { return ProgramRun(options).Wait(); }

}  // namespace lineward::testing
