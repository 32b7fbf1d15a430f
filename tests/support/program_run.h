#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/descriptor.h"
#include "support/pseudo_terminal.h"

namespace lineward::testing {

// Where one standard stream of a started program is connected.
class Stream {
 public:
  enum class Kind { kNull, kClosed, kCapture, kBytes, kPath, kFd, kTerminal };

  // /dev/null.
  static Stream Null() { return Stream(Kind::kNull); }
  // No descriptor at all: the program starts with this one closed.
  static Stream Closed() { return Stream(Kind::kClosed); }
  // Output only: a pipe, read into the ProgramResult while waiting.
  static Stream Capture() { return Stream(Kind::kCapture); }
  // Input only: a pipe that is fed `bytes` while waiting, then closed.
  static Stream Bytes(std::string bytes) { return Stream(Kind::kBytes, std::move(bytes)); }
  // The file `path`: read as input; created or emptied as output.
  static Stream Path(std::string path) { return Stream(Kind::kPath, std::move(path)); }
  // The caller's open descriptor `fd` (a pipe's end, say), shared.
  static Stream Fd(int fd) { return Stream(Kind::kFd, "", fd); }
  // The run's pseudo-terminal, read into the ProgramResult while waiting.
  static Stream Terminal() { return Stream(Kind::kTerminal); }

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }  // the bytes or the path
  int fd() const { return fd_; }

 private:
  explicit Stream(Kind kind, std::string text = "", int fd = -1)
      : kind_(kind), text_(std::move(text)), fd_(fd) {}

  Kind kind_;
  std::string text_;
  int fd_;
};

// How a program is started. The child starts as from an interactive shell:
// no signal blocked or ignored, whatever the test process has.
struct ProgramOptions {
  std::string program;            // the file executed; no PATH search
  std::vector<std::string> args;  // the whole argument vector, argv[0] first
  std::vector<std::string> env;   // the whole environment, "NAME=value"
  std::string directory;          // the current directory; this process's when empty
  Stream stdin_from = Stream::Null();
  Stream stdout_to = Stream::Capture();
  Stream stderr_to = Stream::Capture();
  // The window of the pseudo-terminal that a Stream::Terminal() names. The
  // program then runs in a session of its own with the terminal as its
  // controlling terminal, as a terminal emulator starts a shell.
  TerminalSize terminal_size;
  // Killed (SIGKILL) when it has not ended this long after its start; the
  // test fails.
  std::chrono::milliseconds timeout = std::chrono::seconds(120);
  std::optional<uid_t> user;            // run as this user, in the group of the same number only
  std::optional<long> file_size_limit;  // RLIMIT_FSIZE in bytes
  std::optional<long> address_space_limit;  // RLIMIT_AS in bytes
  std::string preload;                      // a library for LD_PRELOAD, added to `env`
  bool own_process_group = false;           // its process id is its process group's

  // The command as a person would type it into a shell, for messages.
  std::string CommandLine() const;
};

// How a run ended and what it wrote.
struct ProgramResult {
  bool started = false;
  std::string start_error;    // when it did not start: the call and the system's reason
  bool timed_out = false;     // killed when its time ran out
  int status = 0;             // as waitpid gives it
  std::string stdout_text;    // what a Stream::Capture() received
  std::string stderr_text;    // the same for standard error
  std::string terminal_text;  // what the pseudo-terminal received

  // The exit code, or 128 + the signal that ended it (as a shell's $?), or
  // -1 when it did not start.
  int exit_code() const;
  // The signal that ended it; 0 when it exited or did not start.
  int signal() const;
};

// One started program. The constructor starts it; Wait reads its captured
// streams and its terminal and feeds its input until it ends (a program
// whose output fills a pipe waits for that). A run left without a Wait is
// killed and reaped. A program that cannot start fails the test.
class ProgramRun {
 public:
  explicit ProgramRun(const ProgramOptions& options);
  ~ProgramRun();
  ProgramRun(ProgramRun&& other) noexcept;
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  ProgramRun& operator=(ProgramRun&&) = delete;

  // The process id; -1 when it did not start.
  pid_t pid() const { return pid_; }

  // Resizes the window of its Stream::Terminal() (see
  // PseudoTerminal::Resize); may be called while another thread waits.
  // False without a terminal.
  bool ResizeTerminal(TerminalSize size) const {
    return terminal_.has_value() && terminal_->Resize(size);
  }

  // Waits for the end; a later call gives the same result. Output that the
  // program's children write after it has ended is not waited for.
  ProgramResult Wait();

 private:
  // Starts the child; returns the start error, or "" once it runs.
  std::string Start(const ProgramOptions& options);
  // Writes what the pipe of a Stream::Bytes() input takes now.
  void FeedInput();
  // Reaps the child when it has ended (or, with `block`, waits for that);
  // returns true once it has been reaped.
  bool Reap(bool block);
  void Kill();

  std::string command_line_;
  std::chrono::milliseconds timeout_{0};
  std::chrono::steady_clock::time_point deadline_;
  bool group_leader_ = false;  // its own process group, so a kill reaches its children
  pid_t pid_ = -1;
  Descriptor pidfd_;  // readable once the child has ended
  Descriptor stdin_pipe_, stdout_pipe_, stderr_pipe_;
  std::optional<PseudoTerminal> terminal_;
  std::string input_;
  std::size_t input_written_ = 0;
  bool waited_ = false;
  ProgramResult result_;
};

// Starts `options` and waits for it.
ProgramResult RunToEnd(const ProgramOptions& options);

}  // namespace lineward::testing
