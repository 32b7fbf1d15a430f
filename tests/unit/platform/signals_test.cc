#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/process.h"
#include "support/test_support.h"

namespace lineward {
namespace {

// Runs `body` in a child process with the interrupt signals at their
// defaults, and returns the child's wait status.
int StatusOfChild(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal_number, SIG_DFL);
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

bool KilledBy(int status, int signal_number) {
  return WIFSIGNALED(status) && WTERMSIG(status) == signal_number;
}

class SignalsTest : public ::testing::Test {
 protected:
  testing::ScopedTempDir dir_;
  std::string swap_ = dir_.File("0012ABCD.TMP");
};

TEST_F(SignalsTest, InterruptErasesTheGuardedSwapFileAndEndsByTheSignal) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    testing::WriteFile(swap_, "partial listing");
    const int status = StatusOfChild([&] {
      CleanUpOnInterrupt();
      GuardSwapFile(swap_);
      ::raise(signal_number);
      ::_exit(99);  // not reached: the signal ends the process
    });
    EXPECT_TRUE(KilledBy(status, signal_number)) << "status " << status;
    EXPECT_FALSE(testing::FileExists(swap_));
  }
}

TEST_F(SignalsTest, ErasedSwapFileIsForgotten) {
  testing::WriteFile(swap_, "listing");
  const int status = StatusOfChild([&] {
    CleanUpOnInterrupt();
    GuardSwapFile(swap_);
    if (!EraseSwapFile(swap_)) ::_exit(98);
    // Another run takes the free name; the interrupt must leave its file.
    testing::WriteFile(swap_, "another run's listing");
    ::raise(SIGTERM);
  });
  EXPECT_TRUE(KilledBy(status, SIGTERM));
  EXPECT_EQ(testing::ReadFile(swap_), "another run's listing");
}

TEST_F(SignalsTest, EraseSwapFileReportsAMissingFile) {
  EXPECT_FALSE(EraseSwapFile(swap_));
  testing::WriteFile(swap_, "x");
  EXPECT_TRUE(EraseSwapFile(swap_));
  EXPECT_FALSE(testing::FileExists(swap_));
  // Not even an empty directory is erased.
  EXPECT_FALSE(EraseSwapFile(dir_.path()));
}

TEST_F(SignalsTest, IgnoredSignalStaysIgnored) {
  testing::WriteFile(swap_, "listing");
  const int status = StatusOfChild([&] {
    ::signal(SIGHUP, SIG_IGN);  // as under nohup
    CleanUpOnInterrupt();
    GuardSwapFile(swap_);
    ::raise(SIGHUP);
    ::_exit(7);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "status " << status;
  EXPECT_TRUE(testing::FileExists(swap_));
}

TEST_F(SignalsTest, HeldInterruptComesWhenReleased) {
  testing::WriteFile(swap_, "listing");
  const int status = StatusOfChild([&] {
    CleanUpOnInterrupt();
    {
      const InterruptsHeld held;
      ::raise(SIGTERM);
      // Still running: the file is guarded before the signal is let in.
      GuardSwapFile(swap_);
    }
    ::_exit(99);
  });
  EXPECT_TRUE(KilledBy(status, SIGTERM));
  EXPECT_FALSE(testing::FileExists(swap_));
}

TEST_F(SignalsTest, FileSizeLimitIsAWriteFailure) {
  const int status = StatusOfChild([&] {
    IgnoreFileSizeLimit();
    ::raise(SIGXFSZ);
    ::_exit(5);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << "status " << status;
}

// A child of RunProgram gets the signal that ends the program waiting for
// it: the child's output pipe reaches its end (all writers gone) at once,
// not after the child's long sleep.
TEST_F(SignalsTest, RunningChildGetsTheInterrupt) {
  const std::string script = dir_.File("slow");
  testing::WriteScript(script, "#!/bin/sh\necho started\nexec sleep 30\n");
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGTERM, SIG_DFL);
    ::close(pipe_fds[0]);
    CleanUpOnInterrupt();
    RunProgram(script, "-listfull", pipe_fds[1]);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  char buffer[64];
  const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got > 0 ? got : 0)), "started\n");
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(KilledBy(status, SIGTERM));
  pollfd end{pipe_fds[0], POLLIN, 0};
  ASSERT_EQ(::poll(&end, 1, 10000), 1) << "the child was not ended";
  EXPECT_EQ(::read(pipe_fds[0], buffer, sizeof buffer), 0);
  ::close(pipe_fds[0]);
}

}  // namespace
}  // namespace lineward
