// Loaded with LD_PRELOAD into a run of lineward, this makes system calls on
// chosen files fail the way a failing disk or network file system would:
//   LINEWARD_FAIL_CLOSE=text  close() of a file whose path contains `text`
//                             closes it, then fails with EIO;
//   LINEWARD_FAIL_READ=text   read() of such a file fails with EIO; with
//   LINEWARD_FAIL_READ_AFTER=n  only once n bytes of such files have been
//                             read (a disk that fails in the middle).
// Every other call goes through unchanged. (A corrected file is written
// under a name of its own that begins with its final name.)
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// True when `fd` is open on a file whose path contains the value of the
// environment variable `variable`.
bool Chosen(int fd, const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return false;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = ::readlink(link.c_str(), path, sizeof path);
  return size > 0 && std::string_view(path, static_cast<std::size_t>(size)).find(text) !=
                         std::string_view::npos;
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
  // The bytes read so far from the chosen files, by any thread.
  static std::atomic<long long> bytes_read{0};
  if (!Chosen(fd, "LINEWARD_FAIL_READ")) return next(fd, data, size);
  const char* after = std::getenv("LINEWARD_FAIL_READ_AFTER");
  if (after == nullptr || bytes_read >= std::atoll(after)) {
    errno = EIO;
    return -1;
  }
  const ssize_t got = next(fd, data, size);
  if (got > 0) bytes_read += got;
  return got;
}
