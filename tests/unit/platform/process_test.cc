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
      {"the exit status is not looked at", "mame", "#!/bin/sh\necho partial\nexit 3\n", "-listfull",
       "partial\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string program = dir_.File(c.file_name);
    testing::WriteScript(program, c.script);
    EXPECT_TRUE(RunInto(program, c.argument, out_, output_));
    EXPECT_EQ(output_, c.output);
  }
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
