// The corrected file's way onto the disk. The existing file at the name is
// opened for writing without O_CREAT or O_TRUNC, which changes nothing: it
// tests that the name can be written and tells what the name holds.
#include "platform/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/signals.h"
#include "util/io_failure.h"

namespace lineward {

namespace {

// A name left by a run that ended without cleaning up (killed, say) may
// hold the process id of this one; past so many of those, give up.
constexpr int kNameAttempts = 100;

// 0666 less the umask: the permissions a program gives a file it creates.
mode_t UsualMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The new file's name: `path` with ".new-", the process id and, past a
// taken name, a count.
std::string NewFileName(const std::string& path, int attempt) {
  std::string name = path + ".new-" + std::to_string(::getpid());
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name;
}

// Creates the new file beside `path` and has the interrupt handler guard
// it in `new_file`, in one step. Returns the descriptor, or -1 with
// `error_number` set.
int CreateNewFile(const std::string& path, GuardedFile& new_file, int& error_number) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string new_path = NewFileName(path, attempt);
    const InterruptsHeld held;
    const int fd = CreateExclusive(new_path);
    if (fd >= 0) {
      new_file.Guard(std::move(new_path));
      return fd;
    }
    error_number = errno;
    if (error_number != EEXIST) return -1;
  }
  return -1;
}

// Opens what `path` holds for writing, without waiting and without
// changing it. A symbolic link is followed only when it is the user's own
// or root's: one that another user planted (in a shared directory) may
// lead to a FIFO that user reads, and is treated as a name that holds
// nothing to write through (-1, errno ENOENT); the commit replaces it.
int OpenExisting(const std::string& path) {
  // O_NONBLOCK: a FIFO without a reader fails with ENXIO instead of
  // waiting for one. A directory fails with EISDIR.
  constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::open(path.c_str(), kFlags | O_NOFOLLOW);
  if (fd >= 0 || errno != ELOOP) return fd;
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0) return -1;
  if (link.st_uid != ::geteuid() && link.st_uid != 0) {
    errno = ENOENT;
    return -1;
  }
  return ::open(path.c_str(), kFlags);
}

// The errors of a directory that refuses a new file by its permissions,
// where the file that is there is written in place instead. Any other
// (no free blocks or inodes, above all) refuses the name: writing in
// place would leave a cut file behind when the disk fills.
bool RefusedByPermission(int error_number) {
  return error_number == EACCES || error_number == EPERM || error_number == EROFS;
}

// Gives the file `new_path` the name `path`. What stands at `path` (a file
// or a symbolic link) is exchanged with it rather than renamed over: ext4
// flushes a file renamed over another to the disk first (auto_da_alloc),
// which takes longer than the whole check. The old file is left under
// `new_path`, `exchanged` says so. With nothing at `path`, or where the
// system cannot exchange, a plain rename. Returns 0 or the error number.
int TakeName(const std::string& new_path, const std::string& path, bool& exchanged) {
  exchanged = false;
  struct stat at_name;
  // Never a directory: it would be moved aside and could not be removed.
  if (::lstat(path.c_str(), &at_name) == 0 &&
      (S_ISREG(at_name.st_mode) || S_ISLNK(at_name.st_mode)) &&
      ::renameat2(AT_FDCWD, new_path.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    exchanged = true;
    return 0;
  }
  return ::rename(new_path.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// True when the name `path` itself holds the open file `st`, with no
// symbolic link between.
bool NameHoldsFile(const std::string& path, const struct stat& st) {
  struct stat at_name;
  return ::lstat(path.c_str(), &at_name) == 0 && S_ISREG(at_name.st_mode) &&
         at_name.st_dev == st.st_dev && at_name.st_ino == st.st_ino;
}

}  // namespace

std::string StandingLine(const std::string& path, FixStanding standing) {
  switch (standing) {
    case FixStanding::kAsItWas:
      return "lineward: " + path + " is as it was\n";
    case FixStanding::kNew:
      return "lineward: " + path + " is the new corrected file\n";
    case FixStanding::kWrittenInPlace:
      return "lineward: " + path + " holds the new corrected file as far as the run got\n";
  }
  return {};
}

std::unique_ptr<ReplacedFile> ReplacedFile::Create(const std::string& path, std::string& reason) {
  const int fd = OpenExisting(path);
  if (fd < 0 && errno != ENOENT) {
    reason = SystemReason(errno);
    return nullptr;
  }
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) != 0) {
    reason = SystemReason(errno);
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<ReplacedFile> file(new ReplacedFile(path));
  file->Stand(FixStanding::kAsItWas);
  if (fd >= 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    // From here on a slow reader is waited for, as for any output.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      reason = SystemReason(errno);
      ::close(fd);
      return nullptr;
    }
    file->kind_ = Kind::kDirect;
    file->fd_ = fd;
    return file;
  }
  // What is left after a regular file is a block device: a disk, which
  // must never receive a text.
  if (fd >= 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = "a block device, which is never written";
    return nullptr;
  }

  int error_number = 0;
  const int new_fd = CreateNewFile(path, file->new_file_, error_number);
  if (new_fd >= 0) {
    // The file it replaces was only opened to be tested; its permissions
    // go to the new one. What a symbolic link leads to is not replaced,
    // and lends none.
    const bool replaces_file = fd >= 0 && NameHoldsFile(path, st);
    file->mode_ = replaces_file ? (st.st_mode & 0777) : UsualMode();
    if (fd >= 0) ::close(fd);
    file->kind_ = Kind::kNewFile;
    file->fd_ = new_fd;
    return file;
  }
  // A directory that may not take a new file: the file is written where
  // it is, unless a symbolic link led to it from there.
  if (fd >= 0 && RefusedByPermission(error_number) && NameHoldsFile(path, st)) {
    file->kind_ = Kind::kInPlace;
    file->fd_ = fd;
    return file;
  }
  if (fd >= 0) ::close(fd);
  reason = SystemReason(error_number);
  return nullptr;
}

ReplacedFile::~ReplacedFile() { Discard(); }

void ReplacedFile::BeginWriting() {
  if (kind_ == Kind::kNewFile) return;
  const InterruptsHeld held;
  Stand(FixStanding::kWrittenInPlace);
  if (kind_ == Kind::kInPlace && ::ftruncate(fd_, 0) != 0) ThrowIoFailure(path_, errno);
}

void ReplacedFile::Commit() {
  if (kind_ == Kind::kNewFile) {
    // A file system without Unix permissions (FAT) refuses the change; the
    // file then stays readable by its owner only, and nothing is lost.
    static_cast<void>(::fchmod(fd_, mode_));
  }
  // A file system may report a failed write only when the file is closed:
  // the previous file goes only when the new one is whole.
  const int close_error = CloseFd();
  if (close_error != 0) {
    Discard();
    ThrowIoFailure(path_, close_error);
  }
  if (kind_ != Kind::kNewFile) {
    Stand(FixStanding::kNew);
    return;
  }
  // A signal that comes during the rename is let in only once the
  // standing says what the name holds by then.
  const InterruptsHeld held;
  bool exchanged = false;
  const int error_number = TakeName(new_file_.path(), path_, exchanged);
  if (error_number != 0) {
    Discard();
    ThrowIoFailure(path_, error_number);
  }
  Stand(FixStanding::kNew);
  // After an exchange the guarded name holds the previous file, which goes
  // now. Should that fail, it stays there: the new file is in place.
  if (exchanged)
    new_file_.Erase();
  else
    new_file_.Release();
}

void ReplacedFile::Discard() {
  CloseFd();
  new_file_.Erase();
}

void ReplacedFile::Stand(FixStanding standing) {
  standing_ = standing;
  SetInterruptNote(StandingLine(path_, standing));
}

int ReplacedFile::CloseFd() {
  if (fd_ < 0) return 0;
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace lineward
