#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/signals.h"

namespace lineward {

// What became of the corrected file, for the user.
enum class FixStanding {
  kAsItWas,         // the name holds what it held before the run
  kNew,             // the name holds the new corrected file: the run's commit is past
  kWrittenInPlace,  // written directly (in place, a device, a FIFO) as far as the run got
};

// The line on standard error that says `standing` of `path`, with its line
// end: "lineward: CHEAT.FIX is as it was" and so on.
std::string StandingLine(const std::string& path, FixStanding standing);

// A file that takes the place of `path` only once it is complete. Create
// tests that `path` can be written and opens a new file beside it, under a
// name of its own (created exclusively, owner-only); Commit gives it its
// permissions and renames it over `path`, Discard removes it and leaves
// `path` as it was. The rename replaces the name itself: a symbolic link
// at `path` is replaced, and the file it leads to is never written.
//
// Some files are written directly instead: a character device or a FIFO
// (also through a symbolic link of the user's own or root's; one of
// another user's is replaced like any link), and a regular file whose
// directory refuses a new file by its permissions, which is emptied by
// BeginWriting rather than when it is opened. A directory that has no
// room for a new file refuses the name.
//
// While the new file exists, the interrupt handler removes it. The
// interrupt note (SetInterruptNote) always tells the file's standing.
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
  // What the name holds now.
  FixStanding standing() const { return standing_; }
  // Empties a regular file that is written directly; nothing otherwise.
  // Throws IoFailure naming `path`.
  void BeginWriting();
  // Puts what was written in place: the new file gets the permissions of
  // the file it replaces (0666 less the umask when there was none), is
  // closed and takes the name `path` (exchanged with the file there, which
  // is then removed; renamed where there is none or the system cannot
  // exchange); a file written directly is closed. Throws IoFailure naming
  // `path` (the new file is then removed).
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
  // Records `standing` and makes it the interrupt note.
  void Stand(FixStanding standing);

  Kind kind_ = Kind::kDirect;
  int fd_ = -1;
  std::string path_;
  GuardedFile new_file_;  // kNewFile only, until it is renamed or removed
  mode_t mode_ = 0;       // kNewFile only: the permissions Commit gives it
  FixStanding standing_ = FixStanding::kAsItWas;
};

}  // namespace lineward
