// The launcher that the end-to-end, integration and terminal tests start
// programs with, tried on tiny real commands.

#include "support/program_run.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace lineward::testing {
namespace {

// `program` with `args` after argv[0], the environment a plain PATH.
ProgramOptions Command(const std::string& program, std::vector<std::string> args = {}) {
  // Only a base: callers overwrite single fields afterwards, and the rest keep the defaults of
  // ProgramOptions.
  ProgramOptions options;
  options.program = program;
  // `args` is the whole argument vector, so argv[0] has to go in first; "/usr/bin/printf" gives
  // "printf".
  options.args = {std::filesystem::path(program).filename().string()};
  options.args.insert(options.args.end(), args.begin(), args.end());
  // This is the child's entire environment, and the shell scripts below need its PATH to find
  // commands such as head and sleep.
  options.env = {"PATH=/usr/bin:/bin"};
  return options;
}

// The script travels as one argument after -c, so the argument vector is "sh", "-c", script and
// only that shell parses it.
ProgramOptions Shell(const std::string& script) { return Command("/bin/sh", {"-c", script}); }

TEST(ProgramRunTest, ArgumentsEnvironmentAndDirectoryAreTheGivenOnes) {
  ScopedTempDir dir;
  // printf applies its format again for each further argument, so every argument comes out
  // followed by a bar. A shell in between would split "a b" or expand $HOME.
  ProgramOptions printf = Command("/usr/bin/printf", {"%s|", "a b", "$HOME*'\""});
  ProgramOptions env = Command("/usr/bin/env");
  env.env = {"A=1", "B=two words"};
  ProgramOptions pwd = Command("/bin/pwd");
  // The child has no PWD variable to go by, so pwd prints the path with symbolic links resolved.
  // That is why the expected text is the canonical path.
  pwd.directory = dir.path();
  const struct {
    const char* what;
    const ProgramOptions& options;
    std::string stdout_text;
  } cases[] = {
      {"each argument as it is, no shell between", printf, "a b|$HOME*'\"|"},
      {"the environment given and nothing else", env, "A=1\nB=two words\n"},
      {"the directory", pwd, std::filesystem::canonical(dir.path()).string() + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result = RunToEnd(c.options);
    EXPECT_EQ(result.exit_code(), 0);
    EXPECT_EQ(result.stdout_text, c.stdout_text);
    EXPECT_EQ(result.stderr_text, "");
  }
}

// More than a pipe holds on each stream, written one after the other: the
// wait reads both while the program runs.
TEST(ProgramRunTest, OutputStreamsAreCapturedApart) {
  const ProgramResult result =
      RunToEnd(Shell("yes out | head -c 300000; yes err | head -c 300000 >&2"));
  // The status is that of the last head. Each yes dies of SIGPIPE once its head has enough; were
  // that signal ignored, yes would complain on standard error and spoil the comparison.
  EXPECT_EQ(result.exit_code(), 0);
  std::string out, err;
  // A line is 4 bytes, so 300000 bytes are exactly 75000 lines and head cuts neither stream in
  // mid-line.
  for (int i = 0; i < 75000; ++i) {
    out += "out\n";
    err += "err\n";
  }
  EXPECT_EQ(result.stdout_text, out);
  EXPECT_EQ(result.stderr_text, err);
}

TEST(ProgramRunTest, InputBytesReachTheProgram) {
  std::string bytes;
  // At least 1 MiB, more than a pipe holds by default, so feeding and reading have to go on
  // together. The lines all differ, so a lost or repeated piece would show.
  for (int i = 0; bytes.size() < (1u << 20); ++i) bytes += std::to_string(i) + "\n";
  ProgramOptions cat = Command("/bin/cat");
  cat.stdin_from = Stream::Bytes(bytes);
  EXPECT_EQ(RunToEnd(cat).stdout_text, bytes);
  // A program that never reads its input ends the feeding, not this process.
  ProgramOptions ignores = Command("/bin/true");
  ignores.stdin_from = Stream::Bytes(bytes);
  EXPECT_EQ(RunToEnd(ignores).exit_code(), 0);
}

TEST(ProgramRunTest, StreamsGoToFilesDescriptorsOrNowhere) {
  ScopedTempDir dir;
  WriteFile(dir.File("in"), "from a file\n");
  int error_pipe[2];
  // With close-on-exec on both ends, the child gets the pipe only as its standard error.
  ASSERT_EQ(::pipe2(error_pipe, O_CLOEXEC), 0);
  ProgramOptions options = Shell("cat; echo to the pipe >&2");
  options.stdin_from = Stream::Path(dir.File("in"));
  options.stdout_to = Stream::Path(dir.File("out"));
  options.stderr_to = Stream::Fd(error_pipe[1]);
  const ProgramResult result = RunToEnd(options);
  ::close(error_pipe[1]);
  EXPECT_EQ(result.exit_code(), 0);
  // Output sent to a file is not captured as well.
  EXPECT_EQ(result.stdout_text, "");
  EXPECT_EQ(ReadFile(dir.File("out")), "from a file\n");
  char buffer[64];
  // This process has closed its write end by now, so the read returns 0 instead of blocking if
  // nothing was written. The message is short enough to arrive in one read.
  const ssize_t got = ::read(error_pipe[0], buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got > 0 ? got : 0)), "to the pipe\n");
  ::close(error_pipe[0]);

  // The test is built into the shell, so /proc/self is the shell itself, and entry 0 is absent
  // when it started without standard input.
  ProgramOptions closed = Shell("[ -e /proc/self/fd/0 ] || echo no input");
  closed.stdin_from = Stream::Closed();
  EXPECT_EQ(RunToEnd(closed).stdout_text, "no input\n");
}

TEST(ProgramRunTest, ExitCodeAndSignal) {
  // A signal shows in both values: SIGTERM is 15, so the third script gives exit code 143 and
  // signal 15. A normal exit gives signal 0.
  const struct {
    const char* script;
    int exit_code;
    int signal_number;
  } cases[] = {
      {"exit 0", 0, 0},
      {"exit 3", 3, 0},
      {"kill -TERM $$", 128 + SIGTERM, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ProgramResult result = RunToEnd(Shell(c.script));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exit_code(), c.exit_code);
    EXPECT_EQ(result.signal(), c.signal_number);
  }
}

// The program starts with the signal at its default although this process
// ignores it, and dies of it.
TEST(ProgramRunTest, SignalFromTheTestReachesTheRunningProgram) {
  struct sigaction ignore {
  }, before{};
  // An ignored signal stays ignored across exec, so without a reset in the child, sleep would
  // never notice the SIGTERM.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGTERM, &ignore, &before);
  ProgramRun run(Command("/bin/sleep", {"30"}));
  ::sigaction(SIGTERM, &before, nullptr);
  // Must stop the test here: given a pid of -1, kill would signal every process this one may
  // signal.
  ASSERT_GT(run.pid(), 0);
  ::kill(run.pid(), SIGTERM);
  EXPECT_EQ(run.Wait().signal(), SIGTERM);
}

TEST(ProgramRunTest, ProgramOutOfTimeIsKilledAndFailsTheTest) {
  ProgramOptions options = Command("/bin/sleep", {"30"});
  options.timeout = std::chrono::milliseconds(200);
  const auto start = std::chrono::steady_clock::now();
  // Declared outside the macro so that the result can be checked after the expected failure has
  // been intercepted.
  ProgramResult result;
  EXPECT_NONFATAL_FAILURE(result = RunToEnd(options), "timed out after 200 ms, killed");
  // Far below the 30 seconds of the sleep, so only the kill can have ended the wait, yet with room
  // for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.signal(), SIGKILL);
}

TEST(ProgramRunTest, ProgramThatCannotStartIsReportedAsSuch) {
  ScopedTempDir dir;
  // The content is a valid script, but the file has no execute bit, which stops even root from
  // executing it.
  WriteFile(dir.File("plain"), "#!/bin/sh\n");
  ProgramOptions missing_directory = Command("/bin/true");
  // /bin/true can be executed, so the directory is the one thing that fails.
  missing_directory.directory = dir.File("none");
  const struct {
    const char* what;
    ProgramOptions options;
    std::string start_error;
  } cases[] = {
      {"no such program", Command(dir.File("none")),
       "execve " + dir.File("none") + ": No such file or directory"},
      {"no execute permission", Command(dir.File("plain")),
       "execve " + dir.File("plain") + ": Permission denied"},
      {"no such directory", missing_directory,
       "chdir " + dir.File("none") + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramResult result;
    // The macro demands exactly one failure with this text and keeps it from failing the present
    // test.
    EXPECT_NONFATAL_FAILURE(result = RunToEnd(c.options), "could not start");
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.start_error, c.start_error);
    EXPECT_EQ(result.exit_code(), -1);
  }
}

TEST(ProgramRunTest, PseudoTerminalIsTheControllingTerminalOfItsSize) {
  // stty reads the size from its standard input, and /dev/tty opens only for a process that has a
  // controlling terminal. Standard error stays a pipe, to show that each stream is connected
  // separately.
  ProgramOptions options = Shell(
      "stty size; [ -t 1 ] && echo on the terminal; exec 3</dev/tty && echo controlling;"
      " [ -t 2 ] || echo not a terminal >&2");
  options.stdin_from = Stream::Terminal();
  options.stdout_to = Stream::Terminal();
  options.terminal_size = {100, 30};
  const ProgramResult result = RunToEnd(options);
  EXPECT_EQ(result.exit_code(), 0);
  // stty prints rows before columns, so {100, 30} reads "30 100". The terminal turns each "\n"
  // into "\r\n"; the piped standard error below keeps its plain "\n".
  EXPECT_EQ(result.terminal_text, "30 100\r\non the terminal\r\ncontrolling\r\n");
  EXPECT_EQ(result.stderr_text, "not a terminal\n");
}

// A child of the program that keeps its standard output open, as a stand-in
// MAME left running would: the wait ends with the program all the same.
TEST(ProgramRunTest, WaitEndsWithTheProgramNotItsChildren) {
  ProgramOptions options = Shell("sleep 30 & echo started");
  options.own_process_group = true;
  // Shorter than the sleep's 30 seconds: a wait that held out for the pipe to close would time out
  // and fail here.
  options.timeout = std::chrono::seconds(20);
  // Started through ProgramRun, not RunToEnd, because the process id is needed afterwards to kill
  // the group. The background sleep stays in the shell's group, as a non-interactive shell has no
  // job control.
  ProgramRun run(options);
  const ProgramResult result = run.Wait();
  ::kill(-run.pid(), SIGKILL);  // the sleep, in the program's process group
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.stdout_text, "started\n");
}

TEST(ProgramRunTest, RunLeftWithoutAWaitIsKilledAndReaped) {
  pid_t pid;
  {
    // The block's end destroys the run without a Wait.
    ProgramRun run(Command("/bin/sleep", {"30"}));
    pid = run.pid();
    ASSERT_GT(pid, 0);
  }
  // Signal 0 only asks whether the process exists. A zombie still does, so -1 shows that it was
  // reaped and not merely killed.
  EXPECT_EQ(::kill(pid, 0), -1) << "still there";
}

}  // namespace
}  // namespace lineward::testing
