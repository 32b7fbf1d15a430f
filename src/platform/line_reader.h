#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_block.h"

namespace lineward {

// Reads a text file under DOS rules: CR or CR LF ends a line, a lone LF is
// an ordinary character, Ctrl-Z (26) ends the file. A file with no CR at
// all before its first Ctrl-Z is a Unix text file, and there every LF ends
// a line; the choice is made for the whole file before its first line is
// read. No line is cut, whatever its length.
//
// The file streams through blocks of whole lines (ReadBlock), a line longer
// than a block in pieces, so memory does not grow with the file's size nor
// with a line's; or line by line (ReadLine), each line whole.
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

  // The UTF-8 byte order mark.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

  // Skips a UTF-8 byte order mark (EF BB BF) at the very start of the file,
  // so that it is no part of the first line; true when there was one. Call
  // before the first line is read; throws IoFailure when a read fails.
  bool SkipByteOrderMark();

  // True when the file is read by Unix rules (no CR before any Ctrl-Z), so
  // its lines end with LF; false for DOS rules. Decides on the first call
  // when no line has been read yet. Throws IoFailure when a read fails.
  bool IsUnixText();

  // True when no read can keep the reader waiting for a writer: the file
  // is a regular file (or the reader reads memory), not a pipe, a FIFO or
  // a terminal.
  bool reads_never_wait() const { return reads_never_wait_; }
  // The size of the file when it is known (a regular file, memory), or 0.
  uint64_t size() const { return size_; }

  // Fills `block` with the next lines of the file: about one read's worth
  // (`block_size`), ending after a line end unless the file ends there, or
  // with a piece of a line that no block's worth ends (TextBlock tells).
  // Returns false, the block empty, when the file has no more lines. Throws
  // IoFailure when a read fails.
  bool ReadBlock(TextBlock& block);

  // Reads the next line, whole, into `line` (its old content dropped). Past
  // the end it gives empty lines. Throws IoFailure when the read fails.
  void ReadLine(std::string& line);

  // True when the file has no more characters, or its next one is Ctrl-Z.
  bool AtEnd();

  // Calls `beforeRead` before each read of the lines from the descriptor,
  // the moments at which the input may keep the program waiting (a pipe, a
  // network file system), so that the caller can bring the screen up to date.
  void SetBeforeRead(std::function<void()> beforeRead) { beforeRead_ = std::move(beforeRead); }

  // The most bytes one ReadBlock reads from the file, and the longest piece
  // of a line that it gives; kBlockSize unless set (tests use small blocks
  // to put line ends at the seams).
  void SetBlockSize(std::size_t size) { block_size_ = size == 0 ? 1 : size; }
  std::size_t block_size() const { return block_size_; }

  // Closes the file; throws IoFailure when that fails. Reading afterwards
  // gives empty lines.
  void Close();

 private:
  void DecideMode();  // sets unix_lines_ before the first line
  // Reads on through a descriptor that cannot seek, keeping the bytes, until
  // a CR or a Ctrl-Z shows or kMaxLookAhead bytes are held; true for a CR.
  bool CrAheadKept();
  // Reads up to `size` more bytes of the descriptor into the held chunks,
  // no more than the last one has room for; returns the bytes that came.
  std::string_view ReadHeld(std::size_t size);
  // The held bytes not given out yet, as far as the first chunk holds them.
  std::string_view HeldFront() const;
  // Looks through the rest of a regular file with pread, leaving the read
  // position alone; true for a CR before any Ctrl-Z.
  bool CrAheadInFile(int64_t offset);
  // Up to `size` new bytes of the file into `data`, cut at a Ctrl-Z; 0 at
  // the end of the file.
  std::size_t ReadSome(char* data, std::size_t size);
  // read() from the descriptor, after the before-read call.
  std::size_t ReadDescriptor(char* data, std::size_t size);
  // Keeps `size` bytes at `data` up to the first Ctrl-Z, which ends the file.
  std::size_t CutAtCtrlZ(const char* data, std::size_t size);

  int fd_ = -1;
  std::string name_;
  bool reads_never_wait_ = true;
  uint64_t size_ = 0;
  std::function<void()> beforeRead_;
  std::string_view memory_;  // what is left of the bytes of a reader made from memory
  // Bytes read while deciding the mode (and looking for a byte order
  // mark), given out first: chunks of kBlockSize, filled in turn, each let
  // go once given out, so that what is held is never copied to grow.
  std::deque<std::unique_ptr<char[]>> held_;
  std::size_t held_size_ = 0;  // the bytes held, not given out yet
  std::size_t held_used_ = 0;  // the bytes of the first chunk given out
  std::size_t held_last_ = 0;  // the bytes in the last chunk
  bool more_ = true;           // the source may hold more bytes (no Ctrl-Z, no end met)
  bool mode_decided_ = false;
  bool unix_lines_ = false;
  std::size_t block_size_ = kBlockSize;
  // The start of a line that the last block could not end, for the next:
  // less than one read.
  std::string carry_;
  bool line_open_ = false;  // the last block ended inside a line
  bool skip_lf_ = false;    // the last block ended with a CR: an LF next belongs to it
  // The block and its lines for ReadLine.
  TextBlock block_;
  LineCursor lines_;
};

}  // namespace lineward
