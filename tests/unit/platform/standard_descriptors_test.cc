#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace lineward {
namespace {

// In a child: closes 0 and 1, reserves them, opens a file. Exit code 0 when
// the file got a number above 2 and a write to 1 fails as on a closed one.
TEST(StandardDescriptorsTest, ClosedDescriptorsAreHeldAndStayUnwritable) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    ReserveStandardDescriptors();
    const int file = ::open("/dev/null", O_WRONLY);
    const bool held = ::fcntl(STDIN_FILENO, F_GETFD) != -1 && file > STDERR_FILENO;
    const bool unwritable = ::write(STDOUT_FILENO, "x", 1) < 0 && errno == EBADF;
    ::_exit(held && unwritable ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(StandardDescriptorsTest, OpenDescriptorsAreLeftAlone) {
  const int before = ::fcntl(STDOUT_FILENO, F_GETFL);
  ReserveStandardDescriptors();
  EXPECT_EQ(::fcntl(STDOUT_FILENO, F_GETFL), before);
}

}  // namespace
}  // namespace lineward
