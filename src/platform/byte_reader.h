#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace lineward {

// Reads a regular file's bytes as they are, piece by piece (no line rules).
class ByteReader {
 public:
  // Opens the regular file `path` for reading. Returns nullptr, without
  // waiting, when it cannot be opened or is not a regular file (a pipe
  // would keep the run waiting for a writer), and then sets `reason` to say
  // why.
  static std::unique_ptr<ByteReader> Open(const std::string& path, std::string& reason);

  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Reads up to `size` bytes into `data`; returns how many, 0 at the end of
  // the file. Throws IoFailure when the read fails.
  std::size_t Read(char* data, std::size_t size);

  // Closes the file; throws IoFailure when that fails.
  void Close();

 private:
  ByteReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_;
  std::string path_;
};

}  // namespace lineward
