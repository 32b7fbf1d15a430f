#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace lineward {

// A thread that writes a ring of buffers to a file descriptor, in the order
// they are handed over, while the caller fills the next. Most of the time
// of a write into a file is the kernel's work for each new page (zeroing,
// allocation, bookkeeping), not the copy; here it runs beside the caller.
// The first write that fails ends the writing: nothing handed over after
// it is written, so the file holds exactly what it would have held had the
// caller written every buffer itself.
class BackgroundWriter {
 public:
  // Starts the thread, with `count` buffers of `size` bytes; throws
  // std::system_error when no thread can be started.
  BackgroundWriter(int fd, std::size_t count, std::size_t size);
  // Waits for what was handed over to be written (Finish).
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // A buffer to fill, waiting while every buffer is still to be written.
  char* Take();
  // Hands the first `size` bytes of `buffer` (from Take) over to be
  // written. Returns 0, or the error number of the write that failed.
  int Hand(char* buffer, std::size_t size);
  // Waits until everything handed over is written. Returns 0, or the
  // error number of the write that failed.
  int AwaitWritten();
  // Waits until everything handed over is written and ends the thread.
  // Returns 0, or the error number of the write that failed.
  int Finish();
  // After a failure: how many buffers were handed over before the one
  // whose write failed (its number, counted from 0).
  std::size_t failed_buffer();

 private:
  struct Piece {
    char* data;
    std::size_t size;
  };

  void Work();

  const int fd_;
  std::unique_ptr<char[]> storage_;
  std::mutex mutex_;
  std::condition_variable handed_;    // a piece to write, or the end
  std::condition_variable returned_;  // a buffer is free again
  std::deque<Piece> pieces_;          // handed over, not yet taken to be written
  std::size_t unwritten_ = 0;         // handed over, not yet written
  // Buffers the caller may take, the one written longest ago first: every
  // buffer is in use after the first few, so the memory a run holds does
  // not grow with the size of its file.
  std::deque<char*> free_;
  bool finishing_ = false;
  int error_ = 0;            // of the first failed write
  std::size_t written_ = 0;  // buffers written whole, in order
  std::thread thread_;
};

}  // namespace lineward
