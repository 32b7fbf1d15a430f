/*
 * Wraps POSIX calls on paths, the environment and descriptors in standard C++ types. The functions
 * share no state and can be called in any order. Failure comes back as an empty string, nullopt,
 * false or -1, except that ReadFirstBytes throws once it has a regular file open and a read or the
 * close fails.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "util/io_failure.h"

namespace lineward {

std::string ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink adds no terminating null and cuts a long target without an error, so a result that
  // fills the whole buffer counts as cut.
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof path) return {};
  return std::string(path, static_cast<std::size_t>(size));
}

std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string CurrentDirectory() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return {};
  return path;
}

bool NameExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool CanMakeCurrent(const std::string& path, std::string* reason) {
  struct stat st;
  const char* why = nullptr;
  // The first check that fails sets the reason, while errno still belongs to it. stat follows
  // symbolic links, so a link to a directory passes.
  if (::stat(path.c_str(), &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISDIR(st.st_mode))
    why = "not a directory";
  else if (::access(path.c_str(), X_OK) != 0)
    why = std::strerror(errno);
  if (why != nullptr && reason != nullptr) *reason = why;
  return why == nullptr;
}

std::optional<std::string> ReadFirstBytes(const std::string& path, int count, std::string* reason) {
  // O_NONBLOCK: opening a pipe would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (reason != nullptr) *reason = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (reason != nullptr) *reason = "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(count), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may overwrite errno, so the read's error is saved first.
      const int error_number = errno;
      ::close(fd);
      ThrowIoFailure(path, error_number);
    }
    got += static_cast<std::size_t>(n);
  }
  // A 3-byte file read with a count of 8 gives 3 bytes, and an empty file gives an empty string,
  // not nullopt.
  bytes.resize(got);
  if (::close(fd) != 0) ThrowIoFailure(path, errno);
  return bytes;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Inode numbers are unique only within one device, so both are compared.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

int CreateExclusive(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace lineward
