#pragma once

#include <sys/types.h>

#include <string>

namespace lineward::testing {

// A pipe that a child process fills with given bytes and then closes, so
// that a reader in this process gets them in the pipe's own pieces rather
// than in the blocks of a file.
class PipeWriter {
 public:
  // Starts the writer of `bytes`. The test fails when no pipe or no child
  // can be had; read_fd() is then -1.
  explicit PipeWriter(const std::string& bytes);
  // Ends the writer, if its reader stopped before the end, and reaps it.
  ~PipeWriter();
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  // The read end, for a reader that takes it over and closes it.
  int read_fd() const { return read_fd_; }

 private:
  pid_t pid_ = -1;
  int read_fd_ = -1;
};

}  // namespace lineward::testing
