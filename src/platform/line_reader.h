#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lineward {

// Reads a text file line by line under DOS rules: CR or CR LF ends a line,
// a lone LF is an ordinary character, Ctrl-Z (26) ends the file, a line is
// cut at 255 characters and the rest of it skipped, reading past the end
// gives empty lines. A file with no CR at all before its first Ctrl-Z is a
// Unix text file, and there every LF ends a line; the choice is made for the
// whole file before its first line is read.
//
// The file streams through one fixed buffer, so memory does not grow with
// the file's size.
class LineReader {
 public:
  // The size of one read from a descriptor. Exposed for testing.
  static constexpr std::size_t kBlockSize = 1 << 20;
  // How far input that cannot be read twice (a pipe, a FIFO) is looked
  // through for a CR before its first line: these bytes are held, so memory
  // stays bounded whatever arrives. No CR in them means Unix rules.
  static constexpr std::size_t kMaxLookAhead = std::size_t{64} << 20;

  // Reads `bytes`, which must outlive the reader (tests, fuzzing).
  explicit LineReader(std::string_view bytes);
  // Reads the open descriptor `fd`, which the reader then owns. `name`
  // names the file in the IoFailure of a failed read.
  LineReader(int fd, std::string name);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens `path` for reading. Returns nullptr, with errno telling why, when
  // it cannot be opened or is a directory (EISDIR).
  static std::unique_ptr<LineReader> Open(const std::string& path, std::string name);

  // Skips a UTF-8 byte order mark (EF BB BF) at the very start of the file,
  // so that it is no part of the first line. Call before the first line is
  // read; throws IoFailure when a read fails.
  void SkipByteOrderMark();

  // Reads the next line into `line` (its old content dropped; no allocation
  // once `line` has room for 255 characters). Throws IoFailure when the read
  // fails.
  void ReadLine(std::string& line);

  // True when the file has no more characters, or its next one is Ctrl-Z.
  bool AtEnd();

  // True when the file is read by Unix rules (no CR before any Ctrl-Z), so
  // its lines end with LF; false for DOS rules. Decides on the first call
  // when no line has been read yet. Throws IoFailure when a read fails.
  bool IsUnixText();

  // Calls `beforeRead` before each read of the lines from the descriptor,
  // the moments at which the input may keep the program waiting (a pipe, a
  // network file system), so that the caller can bring the screen up to date.
  void SetBeforeRead(std::function<void()> beforeRead) { beforeRead_ = std::move(beforeRead); }

  // Closes the file; throws IoFailure when that fails. Reading afterwards
  // gives empty lines.
  void Close();

 private:
  // Makes `size` bytes at `data` the ones to read, cut at a Ctrl-Z.
  void SetWindow(const char* data, std::size_t size);
  bool Fill();                        // refills storage_; false at the end of the file
  void DecideMode();                  // sets unix_lines_ before the first line
  bool CrAhead();                     // a CR before any Ctrl-Z past the first block
  std::size_t ReadBlock(char* data);  // up to kBlockSize bytes from fd_
  int Peek();                         // next byte, or -1 at the end (a Ctrl-Z counts as the end)

  int fd_ = -1;
  std::string name_;
  std::function<void()> beforeRead_;
  std::unique_ptr<char[]> storage_;  // the buffer of a file read by descriptor
  const char* next_ = nullptr;
  const char* end_ = nullptr;  // the end of the bytes read, or the first Ctrl-Z
  std::string held_;           // bytes read while deciding the mode from a file that cannot seek
  bool more_ = false;          // the file may hold bytes past end_ (no Ctrl-Z, no end met)
  bool mode_decided_ = false;
  bool unix_lines_ = false;
};

}  // namespace lineward
