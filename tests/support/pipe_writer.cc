#include "support/pipe_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lineward::testing {

PipeWriter::PipeWriter(const std::string& bytes) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    (void)!::write(fds[1], bytes.data(), bytes.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  if (pid_ < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    ::close(fds[0]);
    return;
  }
  read_fd_ = fds[0];
}

PipeWriter::~PipeWriter() {
  if (pid_ <= 0) return;
  // A writer whose reader is gone, or has not yet closed its end, would
  // otherwise wait for ever.
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace lineward::testing
