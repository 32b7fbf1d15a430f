#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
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

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

class SignalsTest : public ::testing::Test {
 protected:
  testing::ScopedTempDir dir_;
  std::string swap_ = dir_.File("0012ABCD.TMP");
  std::string other_swap_ = dir_.File("0012ABCE.TMP");
};

TEST_F(SignalsTest, InterruptErasesEveryGuardedFileAndEndsByTheSignal) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    testing::WriteFile(swap_, "partial listing");
    testing::WriteFile(other_swap_, "other listing");
    const int status = StatusOfChild([&] {
      CleanUpOnInterrupt();
      GuardedFile first, second;
      first.Guard(swap_);
      second.Guard(other_swap_);
      ::raise(signal_number);
      ::_exit(99);  // not reached: the signal ends the process
    });
    EXPECT_TRUE(KilledBy(status, signal_number)) << "status " << status;
    EXPECT_FALSE(testing::FileExists(swap_));
    EXPECT_FALSE(testing::FileExists(other_swap_));
  }
}

TEST_F(SignalsTest, ErasedFileIsForgotten) {
  testing::WriteFile(swap_, "listing");
  testing::WriteFile(other_swap_, "listing");
  const int status = StatusOfChild([&] {
    CleanUpOnInterrupt();
    GuardedFile first, second;
    first.Guard(swap_);
    second.Guard(other_swap_);
    if (!first.Erase()) ::_exit(98);
    // Another run takes the free name; the interrupt must leave its file.
    testing::WriteFile(swap_, "another run's listing");
    ::raise(SIGTERM);
  });
  EXPECT_TRUE(KilledBy(status, SIGTERM));
  EXPECT_EQ(testing::ReadFile(swap_), "another run's listing");
  EXPECT_FALSE(testing::FileExists(other_swap_));
}

// A released file is the user's now (the corrected file, renamed into
// place): neither an interrupt nor its object's end erases it.
TEST_F(SignalsTest, ReleasedFileIsLeftWhereItIs) {
  testing::WriteFile(swap_, "the corrected file");
  testing::WriteFile(other_swap_, "listing");
  const int status = StatusOfChild([&] {
    CleanUpOnInterrupt();
    GuardedFile released, guarded;
    released.Guard(swap_);
    guarded.Guard(other_swap_);
    released.Release();
    if (released.Erase()) ::_exit(98);  // nothing is guarded any more
    ::raise(SIGTERM);
  });
  EXPECT_TRUE(KilledBy(status, SIGTERM));
  EXPECT_EQ(testing::ReadFile(swap_), "the corrected file");
  EXPECT_FALSE(testing::FileExists(other_swap_));
}

TEST_F(SignalsTest, EraseReportsWhatItDid) {
  GuardedFile nothing;
  EXPECT_FALSE(nothing.Erase());
  {
    GuardedFile missing;
    missing.Guard(swap_);
    EXPECT_FALSE(missing.Erase());
    // Once erased, it is no longer guarded.
    testing::WriteFile(swap_, "x");
    EXPECT_FALSE(missing.Erase());
    EXPECT_TRUE(testing::FileExists(swap_));
  }
  {
    GuardedFile present;
    present.Guard(swap_);
    EXPECT_EQ(present.path(), swap_);
    EXPECT_TRUE(present.Erase());
    EXPECT_FALSE(testing::FileExists(swap_));
  }
  // Not even an empty directory is erased.
  GuardedFile directory;
  directory.Guard(dir_.path());
  EXPECT_FALSE(directory.Erase());
}

TEST_F(SignalsTest, GuardedFileIsErasedWhenLetGo) {
  testing::WriteFile(swap_, "listing");
  {
    GuardedFile swap;
    swap.Guard(swap_);
  }
  EXPECT_FALSE(testing::FileExists(swap_));
}

TEST_F(SignalsTest, IgnoredSignalStaysIgnored) {
  testing::WriteFile(swap_, "listing");
  const int status = StatusOfChild([&] {
    ::signal(SIGHUP, SIG_IGN);  // as under nohup
    CleanUpOnInterrupt();
    GuardedFile swap;
    swap.Guard(swap_);
    ::raise(SIGHUP);
    ::_exit(7);  // the file stays: _exit runs no destructor
  });
  EXPECT_TRUE(ExitedWith(status, 7)) << "status " << status;
  EXPECT_TRUE(testing::FileExists(swap_));
}

TEST_F(SignalsTest, HeldInterruptComesWhenReleased) {
  testing::WriteFile(swap_, "listing");
  const int status = StatusOfChild([&] {
    CleanUpOnInterrupt();
    GuardedFile swap;
    {
      const InterruptsHeld held;
      ::raise(SIGTERM);
      // Still running: the file is guarded before the signal is let in.
      swap.Guard(swap_);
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
  EXPECT_TRUE(ExitedWith(status, 5)) << "status " << status;
}

// A parent that ignores SIGCHLD hands the ignoring on; the child's status
// must still be had.
TEST_F(SignalsTest, ChildStatusIsKeptWhenTheParentIgnoredSigchld) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\nexit 3\n");
  const int status = StatusOfChild([&] {
    ::signal(SIGCHLD, SIG_IGN);
    DefaultChildSignal();
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const std::unique_ptr<ChildProcess> child = ChildProcess::Start(script, {"-listfull"}, out);
    const ChildEnd end = child->Wait();
    ::_exit(end.how == ChildEnd::How::kExited ? end.code : 99);
  });
  EXPECT_TRUE(ExitedWith(status, 3)) << "status " << status;
}

// An interrupt stops every running child's process group, the children's
// own children with it, before it ends the program: the children's output
// pipe reaches its end (every writer gone) at once, not after the sleeps.
TEST_F(SignalsTest, InterruptStopsTheRunningChildrenAndTheirChildren) {
  const std::string script = dir_.File("slow");
  testing::WriteScript(script, "#!/bin/sh\nsleep 60 &\necho started\nwait\n");
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::signal(signal_number, SIG_DFL);
      ::close(pipe_fds[0]);
      CleanUpOnInterrupt();
      const std::unique_ptr<ChildProcess> first =
          ChildProcess::Start(script, {"-listfull"}, pipe_fds[1]);
      const std::unique_ptr<ChildProcess> second =
          ChildProcess::Start(script, {"-listclones"}, pipe_fds[1]);
      ::close(pipe_fds[1]);
      first->Wait();
      ::_exit(0);
    }
    ::close(pipe_fds[1]);
    // Both children have started once both lines are there.
    std::string got;
    char buffer[64];
    while (got.size() < 16) {
      const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, "started\nstarted\n");
    ::kill(pid, signal_number);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(KilledBy(status, signal_number)) << "status " << status;
    pollfd end{pipe_fds[0], POLLIN, 0};
    ASSERT_EQ(::poll(&end, 1, 10000), 1) << "the children were not ended";
    EXPECT_EQ(::read(pipe_fds[0], buffer, sizeof buffer), 0);
    ::close(pipe_fds[0]);
  }
}

}  // namespace
}  // namespace lineward
