#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/signals.h"

namespace lineward {

// A file that takes the place of `path` only once it is complete. Create
// tests that `path` can be written and opens a new file beside it, under a
// name of its own (created exclusively, owner-only); Commit gives it its
// permissions and renames it over `path`, Discard removes it and leaves
// `path` as it was. The rename replaces the name itself: a symbolic link
// at `path` is replaced, and the file it leads to is never written.
//
// Some files are written directly instead: a character device or a FIFO
// (also through a symbolic link), and a regular file whose directory
// cannot take a new file, which is emptied by BeginWriting rather than
// when it is opened.
//
// While the new file exists, the interrupt handler removes it.
class ReplacedFile {
 public:
  // Nullptr when `path` cannot be written; `reason` then says why (the
  // system's reason, mostly). A directory cannot be written. A FIFO
  // without a reader is refused at once instead of being waited for.
  static std::unique_ptr<ReplacedFile> Create(const std::string& path, std::string& reason);
  // Discards what was not committed.
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // The descriptor to write to (-1 once committed or discarded).
  int fd() const { return fd_; }
  // Empties a regular file that is written directly; nothing otherwise.
  // Throws IoFailure naming `path`.
  void BeginWriting();
  // Puts what was written in place: the new file gets the permissions of
  // the file it replaces (0666 less the umask when there was none), is
  // closed and renamed over `path`; a file written directly is closed.
  // Throws IoFailure naming `path` (the new file is then removed).
  void Commit();
  // Closes and removes the new file, ignoring failures; a file written
  // directly is only closed. Does nothing after Commit.
  void Discard();

 private:
  enum class Kind {
    kNewFile,  // a new file beside `path`, renamed over it by Commit
    kDirect,   // a device or a FIFO, written as it comes
    kInPlace,  // a regular file written directly, emptied by BeginWriting
  };

  explicit ReplacedFile(std::string path) : path_(std::move(path)) {}
  // Closes the descriptor; 0 or the error number of the failed close.
  int CloseFd();

  Kind kind_ = Kind::kDirect;
  int fd_ = -1;
  std::string path_;
  GuardedFile new_file_;  // kNewFile only, until it is renamed or removed
  mode_t mode_ = 0;       // kNewFile only: the permissions Commit gives it
};

}  // namespace lineward
