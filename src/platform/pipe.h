#pragma once

#include <cstddef>

namespace lineward {

// A pipe that carries a child's standard output to this program. Both ends
// are closed on exec (the child gets the write end as its standard output
// through the spawn, nothing else); the read end never blocks.
class OutputPipe {
 public:
  OutputPipe() = default;
  // Closes whichever end is still open.
  ~OutputPipe();
  OutputPipe(const OutputPipe&) = delete;
  OutputPipe& operator=(const OutputPipe&) = delete;

  // Makes the pipe, as large as the system lets this program make it (a
  // larger pipe lets MAME write on while the program sleeps, and lets the
  // program take more in one read). False, errno set, when no pipe can be
  // made.
  bool Open();

  // The end the child writes into; -1 once closed.
  int write_fd() const { return write_fd_; }
  // Closes the write end: done once the child holds its own copy, so that
  // the pipe ends when every writer has gone.
  void CloseWriteEnd();

  // What one Read gives.
  enum class Got {
    kBytes,    // `bytes` bytes
    kNothing,  // none at the moment: the writers are at work, or asleep
    kEnd,      // none, and none can come: every writer has closed its end
  };
  // Reads what the pipe holds now, up to `size` bytes, without waiting.
  // Throws IoFailure (naming `name`) when the read fails.
  Got Read(char* data, std::size_t size, std::size_t& bytes, const char* name);

  // How many bytes the pipe holds at most.
  std::size_t capacity() const { return capacity_; }

  // Closes the read end.
  void Close();

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
  std::size_t capacity_ = 0;
};

}  // namespace lineward
