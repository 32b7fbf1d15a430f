#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"

namespace lineward {
namespace {

// Runs `program` with `argument`, its standard output into a file of its
// own; returns what RunProgram said and leaves the output in `output`.
bool RunInto(const std::string& program, const std::string& argument, const std::string& out_path,
             std::string& output) {
  const int fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0);
  const bool started = RunProgram(program, argument, fd);
  ::close(fd);
  output = testing::ReadFile(out_path);
  return started;
}

class ProcessTest : public ::testing::Test {
 protected:
  testing::ScopedTempDir dir_;
  std::string out_ = dir_.File("out");
  std::string output_;
};

TEST_F(ProcessTest, ScriptOutputGoesToTheGivenDescriptor) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\"\n");
  EXPECT_TRUE(RunInto(script, "-listfull", out_, output_));
  EXPECT_EQ(output_, "1|-listfull\n");
}

TEST_F(ProcessTest, ArgumentIsPassedWithoutAShell) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\"\n");
  EXPECT_TRUE(RunInto(script, "a b;$HOME*'\"", out_, output_));
  EXPECT_EQ(output_, "1|a b;$HOME*'\"\n");
}

TEST_F(ProcessTest, PathWithBlanksIsRunAsWritten) {
  const std::string script = dir_.File("my mame; x");
  testing::WriteScript(script, "#!/bin/sh\necho ran\n");
  EXPECT_TRUE(RunInto(script, "-listfull", out_, output_));
  EXPECT_EQ(output_, "ran\n");
}

TEST_F(ProcessTest, ScriptWithoutInterpreterLineRunsWithTheShell) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "printf '%s\\n' \"$1\"\n");
  EXPECT_TRUE(RunInto(script, "-listclones", out_, output_));
  EXPECT_EQ(output_, "-listclones\n");
}

TEST_F(ProcessTest, StandardInputIsEmpty) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\nif read line; then echo got; else echo none; fi\n");
  EXPECT_TRUE(RunInto(script, "-listfull", out_, output_));
  EXPECT_EQ(output_, "none\n");
}

TEST_F(ProcessTest, ExitStatusIsNotConsulted) {
  const std::string script = dir_.File("mame");
  testing::WriteScript(script, "#!/bin/sh\necho partial\nexit 3\n");
  EXPECT_TRUE(RunInto(script, "-listfull", out_, output_));
  EXPECT_EQ(output_, "partial\n");
}

TEST_F(ProcessTest, ProgramThatCannotStartIsReported) {
  const std::string not_executable = dir_.File("plain");
  testing::WriteFile(not_executable, "#!/bin/sh\necho ran\n");
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"no such file", dir_.File("missing")},
      {"no execute permission", not_executable},
      {"a directory", dir_.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(RunInto(c.path, "-listfull", out_, output_));
    EXPECT_EQ(output_, "");
  }
}

}  // namespace
}  // namespace lineward
