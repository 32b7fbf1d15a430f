/*
 * Moves file writes to a worker thread. A buffer goes from Take to the caller, through Hand into
 * the queue, and from Work back to the free list. One mutex guards the lists, counts and error;
 * `handed_` wakes the worker, `returned_` the caller.
 */
#include "platform/background_writer.h"

#include <unistd.h>

#include <cerrno>

#include "platform/worker_thread.h"

namespace lineward {

BackgroundWriter::BackgroundWriter(int fd, std::size_t count, std::size_t size)
    : fd_(fd), storage_(std::make_unique_for_overwrite<char[]>(count * size)) {
  // Not cleared: only the part that text fills is ever touched.
  for (std::size_t i = 0; i < count; ++i) free_.push_back(storage_.get() + i * size);
  // Started last, as Work uses the members set up before it.
  thread_ = StartWorkerThread([this] { Work(); });
}

BackgroundWriter::~BackgroundWriter() { Finish(); }

char* BackgroundWriter::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  returned_.wait(lock, [this] { return !free_.empty(); });
  char* const buffer = free_.front();
  free_.pop_front();
  return buffer;
}

int BackgroundWriter::Hand(char* buffer, std::size_t size) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pieces_.push_back({buffer, size});
    ++unwritten_;
    if (error_ != 0) return error_;
  }
  handed_.notify_one();
  return 0;
}

int BackgroundWriter::AwaitWritten() {
  std::unique_lock<std::mutex> lock(mutex_);
  returned_.wait(lock, [this] { return unwritten_ == 0; });
  return error_;
}

int BackgroundWriter::Finish() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A second call, such as the destructor's after an explicit Finish, finds the thread joined
    // and just repeats the result.
    if (!thread_.joinable()) return error_;
    finishing_ = true;
  }
  handed_.notify_one();
  thread_.join();
  return error_;
}

std::size_t BackgroundWriter::failed_buffer() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

void BackgroundWriter::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return !pieces_.empty() || finishing_; });
    // An empty queue here means `finishing_` is set, so the thread ends only once the queue is
    // drained.
    if (pieces_.empty()) return;
    const Piece piece = pieces_.front();
    pieces_.pop_front();
    const bool failed_before = error_ != 0;
    lock.unlock();
    int error_number = 0;
    const char* data = piece.data;
    // After a failure pieces count as size 0: nothing is written, but their buffers still return.
    std::size_t size = failed_before ? 0 : piece.size;
    while (size > 0) {
      const ssize_t written = ::write(fd_, data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        error_number = errno;
        break;
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    lock.lock();
    if (error_ == 0) {
      error_ = error_number;
      // Stops counting at the first failure: with pieces 0 and 1 written and 2 failed, it stays 2.
      if (error_number == 0) ++written_;
    }
    free_.push_back(piece.data);
    --unwritten_;
    returned_.notify_all();
  }
}

}  // namespace lineward
