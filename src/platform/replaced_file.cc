// The corrected file's way onto the disk. The existing file at the name is
// opened for writing without O_CREAT or O_TRUNC, which changes nothing: it
// tests that the name can be written and tells what the name holds.
#include "platform/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

// True when the name `path` itself holds the open file `st`, with no
// symbolic link between.
bool NameHoldsFile(const std::string& path, const struct stat& st) {
  struct stat at_name;
  return ::lstat(path.c_str(), &at_name) == 0 && S_ISREG(at_name.st_mode) &&
         at_name.st_dev == st.st_dev && at_name.st_ino == st.st_ino;
}

}  // namespace

std::unique_ptr<ReplacedFile> ReplacedFile::Create(const std::string& path, std::string& reason) {
  // O_NONBLOCK: a FIFO without a reader fails with ENXIO instead of
  // waiting for one. A directory fails with EISDIR.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
  // A directory that cannot take a new file: the file is written where it
  // is, unless a symbolic link led to it from there.
  if (fd >= 0 && NameHoldsFile(path, st)) {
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
  if (kind_ != Kind::kNewFile) return;
  const InterruptsHeld held;
  if (::rename(new_file_.path().c_str(), path_.c_str()) != 0) {
    const int error_number = errno;
    Discard();
    ThrowIoFailure(path_, error_number);
  }
  new_file_.Release();
}

void ReplacedFile::Discard() {
  CloseFd();
  new_file_.Erase();
}

int ReplacedFile::CloseFd() {
  if (fd_ < 0) return 0;
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace lineward
