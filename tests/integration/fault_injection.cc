// Loaded with LD_PRELOAD into a run of lineward, this makes system calls on
// chosen files fail the way a failing disk or network file system would:
//   LINEWARD_FAIL_CLOSE=suffix  close() of a file whose path ends with
//                               `suffix` closes it, then fails with EIO;
//   LINEWARD_FAIL_READ=suffix   read() of such a file fails with EIO.
// Every other call goes through unchanged.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// True when `fd` is open on a file whose path ends with the value of the
// environment variable `variable`.
bool Chosen(int fd, const char* variable) {
  const char* suffix = std::getenv(variable);
  if (suffix == nullptr || *suffix == '\0') return false;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = ::readlink(link.c_str(), path, sizeof path);
  const std::size_t length = std::strlen(suffix);
  return size > 0 && static_cast<std::size_t>(size) >= length &&
         std::memcmp(path + size - length, suffix, length) == 0;
}

}  // namespace

extern "C" int close(int fd) {
  static const auto next = Next<int (*)(int)>("close");
  const bool fail = Chosen(fd, "LINEWARD_FAIL_CLOSE");
  const int result = next(fd);
  if (!fail) return result;
  errno = EIO;
  return -1;
}

extern "C" ssize_t read(int fd, void* data, size_t size) {
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  if (Chosen(fd, "LINEWARD_FAIL_READ")) {
    errno = EIO;
    return -1;
  }
  return next(fd, data, size);
}
