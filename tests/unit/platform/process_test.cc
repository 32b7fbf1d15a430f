#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace lineward {
namespace {

class ProcessTest : public ::testing::Test {
 protected:
  ProcessTest() {
    out_fd_ = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(out_fd_, 0);
  }
  ~ProcessTest() override { ::close(out_fd_); }

  std::unique_ptr<ChildProcess> Start(const std::string& program,
                                      const std::string& argument = "-listfull") {
    return ChildProcess::Start(program, {argument}, out_fd_);
  }
  // Starts `program`, waits for it and returns what it wrote.
  std::string Output(const std::string& program, const std::string& argument = "-listfull") {
    const std::unique_ptr<ChildProcess> child = Start(program, argument);
    EXPECT_NE(child, nullptr);
    if (child != nullptr) {
      EXPECT_TRUE(child->Wait().succeeded());
    }
    return testing::ReadFile(out_);
  }
  // The pid that the running script has written into its output, within
  // ten seconds; 0 when none comes.
  pid_t PidInOutput() {
    for (int i = 0; i < 1000; ++i) {
      const std::string text = testing::ReadFile(out_);
      if (text.find('\n') != std::string::npos) return static_cast<pid_t>(std::stol(text));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  testing::ScopedTempDir dir_;
  std::string out_ = dir_.File("out");
  int out_fd_ = -1;
};

TEST_F(ProcessTest, ProgramRunsWithItsOneArgument) {
  const std::string show_arguments = "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\"\n";
  const struct {
    const char* what;
    const char* file_name;
    std::string script;
    const char* argument;
    const char* output;
  } cases[] = {
      {"output goes to the given descriptor", "mame", show_arguments, "-listfull", "1|-listfull\n"},
      {"the argument is passed without a shell", "mame", show_arguments, "a b;$HOME*'\"",
       "1|a b;$HOME*'\"\n"},
      {"a path with blanks is run as written", "my mame; x", "#!/bin/sh\necho ran\n", "-listfull",
       "ran\n"},
      {"a script without an interpreter line runs with the shell", "mame",
       "printf '%s\\n' \"$1\"\n", "-listclones", "-listclones\n"},
      {"standard input is empty", "mame",
       "#!/bin/sh\nif read line; then echo got; else echo none; fi\n", "-listfull", "none\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::ftruncate(out_fd_, 0), 0);
    ASSERT_EQ(::lseek(out_fd_, 0, SEEK_SET), 0);
    const std::string program = dir_.File(c.file_name);
    testing::WriteScript(program, c.script);
    EXPECT_EQ(Output(program, c.argument), c.output);
  }
}

// A relative path that begins with a dash is not an option of the shell.
TEST_F(ProcessTest, ShellScriptPathMayBeginWithADash) {
  ::mkdir(dir_.File("-mame").c_str(), 0755);
  testing::WriteScript(dir_.File("-mame/mame"), "echo \"ran with $1\"\n");
  char old_directory[4096];
  ASSERT_NE(::getcwd(old_directory, sizeof old_directory), nullptr);
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  const std::string output = Output("-mame/mame");
  ASSERT_EQ(::chdir(old_directory), 0);
  EXPECT_EQ(output, "ran with -listfull\n");
}

TEST_F(ProcessTest, ChildLeadsAProcessGroupOfItsOwn) {
  const std::string script = dir_.File("mame");
  // The fifth field of /proc/PID/stat is the process group.
  testing::WriteScript(script, "#!/bin/sh\necho $$ $(cut -d' ' -f5 /proc/$$/stat)\n");
  const std::string output = Output(script);
  const std::size_t blank = output.find(' ');
  ASSERT_NE(blank, std::string::npos) << output;
  EXPECT_EQ(output.substr(0, blank) + "\n", output.substr(blank + 1));
  EXPECT_NE(std::stol(output), static_cast<long>(::getpgrp()));
}

TEST_F(ProcessTest, WaitTellsHowTheChildEnded) {
  const struct {
    const char* what;
    const char* body;
    ChildEnd::How how;
    int code;
  } cases[] = {
      {"exit 0", "exit 0", ChildEnd::How::kExited, 0},
      {"exit 3", "echo partial; exit 3", ChildEnd::How::kExited, 3},
      {"killed", "echo partial; kill -9 $$", ChildEnd::How::kSignaled, SIGKILL},
      {"terminated", "kill -TERM $$", ChildEnd::How::kSignaled, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = dir_.File("mame");
    testing::WriteScript(script, std::string("#!/bin/sh\n") + c.body + "\n");
    const std::unique_ptr<ChildProcess> child = Start(script);
    ASSERT_NE(child, nullptr);
    const ChildEnd end = child->Wait();
    EXPECT_EQ(end.how, c.how);
    EXPECT_EQ(end.code, c.code);
    EXPECT_TRUE(child->HasEnded());
    // Not reaped until its group has been ended.
    EXPECT_TRUE(child->running());
    child->Stop();
    EXPECT_FALSE(child->running());
    // Asked again, it says the same.
    EXPECT_EQ(child->Wait().code, c.code);
  }
}

// The ended child's process id, and so its group's id, stays its own until
// Stop has ended the group: what it left running is still reached.
TEST_F(ProcessTest, EndedChildKeepsItsGroupUntilStopped) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\nsleep 60 &\necho $!\n");
  const std::unique_ptr<ChildProcess> child = Start(script);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->Wait().succeeded());
  const pid_t sleeper = PidInOutput();
  ASSERT_GT(sleeper, 0);
  EXPECT_EQ(::kill(sleeper, 0), 0) << "the sleeper runs on";
  child->Stop();
  EXPECT_TRUE(testing::ProcessEnds(sleeper));
}

TEST_F(ProcessTest, HasEndedNeverWaits) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\nexec sleep 60\n");
  const std::unique_ptr<ChildProcess> child = Start(script);
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->HasEnded());
  const auto start = std::chrono::steady_clock::now();
  child->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(child->HasEnded());
}

TEST_F(ProcessTest, ProgramThatCannotStartIsReported) {
  const std::string not_executable = dir_.File("plain");
  testing::WriteFile(not_executable, "#!/bin/sh\necho ran\n");
  const std::string no_interpreter = dir_.File("broken");
  testing::WriteScript(no_interpreter, "#!/no/such/shell\necho ran\n");
  const struct {
    const char* what;
    std::string path;
    int error_number;
  } cases[] = {
      {"no such file", dir_.File("missing"), ENOENT},
      {"no execute permission", not_executable, EACCES},
      {"a directory", dir_.path(), EACCES},
      {"a missing interpreter", no_interpreter, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errno = 0;
    EXPECT_EQ(Start(c.path), nullptr);
    EXPECT_EQ(errno, c.error_number);
    EXPECT_EQ(testing::ReadFile(out_), "");
  }
}

// A start that cannot be set up as asked (here its standard output, a
// descriptor that is not open) does not run at all.
TEST_F(ProcessTest, StartThatCannotBeSetUpRunsNothing) {
  const std::string marker = dir_.File("ran");
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\ntouch '" + marker + "'\n");
  errno = 0;
  EXPECT_EQ(ChildProcess::Start(script, {"-listfull"}, -1), nullptr);
  EXPECT_EQ(errno, EBADF);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(testing::FileExists(marker));
}

// Each waits for the other's mark: they finish only if both run at once.
TEST_F(ProcessTest, ChildrenRunAtTheSameTime) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\ntouch \"" + dir_.path() + "/$1\"\n" +
                                   "for i in $(seq 500); do [ -e \"" + dir_.path() +
                                   "/$2\" ] && exit 0; sleep 0.01; done\nexit 1\n");
  // The argument names this child's mark; the other's is derived from it.
  testing::WriteScript(dir_.File("first"), "#!/bin/sh\nexec \"" + script + "\" a b\n");
  testing::WriteScript(dir_.File("second"), "#!/bin/sh\nexec \"" + script + "\" b a\n");
  const std::unique_ptr<ChildProcess> first = Start(dir_.File("first"));
  const std::unique_ptr<ChildProcess> second = Start(dir_.File("second"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->Wait().succeeded());
  EXPECT_TRUE(second->Wait().succeeded());
}

// The whole group goes: the child and what it started, also when the child
// ignores SIGTERM (then SIGKILL ends it after the grace).
TEST_F(ProcessTest, StopEndsTheChildsProcessGroup) {
  const struct {
    const char* what;
    const char* trap;
  } cases[] = {
      {"SIGTERM ends it", ""},
      {"SIGTERM ignored", "trap '' TERM\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::ftruncate(out_fd_, 0), 0);
    ASSERT_EQ(::lseek(out_fd_, 0, SEEK_SET), 0);
    const std::string script = dir_.File("mame");
    testing::WriteScript(
        script, std::string("#!/bin/sh\n") + c.trap + "sleep 60 &\necho $!\nwait\nsleep 60\n");
    const std::unique_ptr<ChildProcess> child = Start(script);
    ASSERT_NE(child, nullptr);
    const pid_t grandchild = PidInOutput();
    ASSERT_GT(grandchild, 0);
    const auto start = std::chrono::steady_clock::now();
    child->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(child->running());
    EXPECT_TRUE(testing::ProcessEnds(grandchild));
  }
}

TEST_F(ProcessTest, ChildStillRunningIsStoppedWhenLetGo) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\necho $$\nexec sleep 60\n");
  std::unique_ptr<ChildProcess> child = Start(script);
  ASSERT_NE(child, nullptr);
  const pid_t pid = PidInOutput();
  child.reset();
  // Reaped: the process id is no longer ours.
  EXPECT_EQ(::kill(pid, 0), -1);
}

// Those still at work and one that has ended, together.
TEST_F(ProcessTest, StopChildrenEndsEveryGroup) {
  const std::string slow = dir_.File("slow");
  testing::WriteScript(slow, "#!/bin/sh\nexec sleep 60\n");
  const std::string quick = dir_.File("quick");
  testing::WriteScript(quick, "#!/bin/sh\nexit 4\n");
  const std::unique_ptr<ChildProcess> first = Start(slow);
  const std::unique_ptr<ChildProcess> done = Start(quick);
  const std::unique_ptr<ChildProcess> second = Start(slow);
  ASSERT_TRUE(first && done && second);
  EXPECT_EQ(done->Wait().code, 4);
  const auto start = std::chrono::steady_clock::now();
  ChildProcess* const children[] = {first.get(), done.get(), second.get()};
  StopChildren(children);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(first->running());
  EXPECT_FALSE(second->running());
  EXPECT_FALSE(done->running());
  EXPECT_EQ(done->Wait().code, 4);
}

// The wait ends with the first child's end, not at the end of its time,
// and does not wait at all once every child has been seen to end.
TEST_F(ProcessTest, AwaitAnEndEndsWithTheFirstEnd) {
  const std::string slow = dir_.File("slow");
  testing::WriteScript(slow, "#!/bin/sh\nexec sleep 60\n");
  const std::string quick = dir_.File("quick");
  testing::WriteScript(quick, "#!/bin/sh\nsleep 0.2\n");
  const std::unique_ptr<ChildProcess> running = Start(slow);
  const std::unique_ptr<ChildProcess> ending = Start(quick);
  ASSERT_TRUE(running && ending);
  ChildProcess* const children[] = {running.get(), ending.get()};
  auto start = std::chrono::steady_clock::now();
  AwaitAnEnd(children, 20000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(ending->HasEnded());
  running->Stop();
  start = std::chrono::steady_clock::now();
  AwaitAnEnd(children, 20000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(SignalNameTest, NamesTheSignal) {
  EXPECT_EQ(SignalName(SIGKILL), "Killed");
  EXPECT_EQ(SignalName(SIGSEGV), "Segmentation fault");
}

}  // namespace
}  // namespace lineward
