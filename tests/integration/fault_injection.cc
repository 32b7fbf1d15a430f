// Loaded with LD_PRELOAD into a run of lineward, this makes system calls on
// chosen files fail the way a failing disk or network file system would:
//   LINEWARD_FAIL_CLOSE=text  close() of a file whose path contains `text`
//                             closes it, then fails with EIO;
//   LINEWARD_FAIL_READ=text   read() of such a file fails with EIO; with
//   LINEWARD_FAIL_READ_AFTER=n  only once n bytes of such files have been
//                             read (a disk that fails in the middle);
//   LINEWARD_FAIL_CREATE=n    an exclusive create (O_CREAT | O_EXCL) fails
//                             with error number n (28 ENOSPC: no free
//                             blocks or inodes, 122 EDQUOT);
//   LINEWARD_RENAME_MARK=path rename() and renameat2() create the file
//                             `path` and wait a second before they go on,
//                             so that a signal can be sent meanwhile;
//   LINEWARD_FAIL_SCREEN_AFTER_RENAME=1  once a rename has been made,
//                             write() to standard output fails with EIO;
//   LINEWARD_FAIL_THREADS=1   pthread_create() fails with EAGAIN.
// Every other call goes through unchanged. (A corrected file is written
// under a name of its own that begins with its final name.)
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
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

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

std::atomic<bool> renamed{false};

// The pause of LINEWARD_RENAME_MARK, before a rename.
void MarkRename() {
  const char* mark = std::getenv("LINEWARD_RENAME_MARK");
  if (mark == nullptr || *mark == '\0') return;
  static const auto next_open = Next<int (*)(const char*, int, ...)>("open");
  const int fd = next_open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
  ::sleep(1);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const char* fail = std::getenv("LINEWARD_FAIL_CREATE");
  if (fail != nullptr && *fail != '\0' && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    errno = std::atoi(fail);
    return -1;
  }
  return next(path, flags, mode);
}

extern "C" int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  MarkRename();
  const int result = next(from, to);
  if (result == 0) renamed = true;
  return result;
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to,
                         unsigned flags) {
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  MarkRename();
  const int result = next(from_dir, from, to_dir, to, flags);
  if (result == 0) renamed = true;
  return result;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd == STDOUT_FILENO && renamed && Set("LINEWARD_FAIL_SCREEN_AFTER_RENAME")) {
    errno = EIO;
    return -1;
  }
  return next(fd, data, size);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
  static const auto next =
      Next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create");
  if (Set("LINEWARD_FAIL_THREADS")) return EAGAIN;
  return next(thread, attributes, start, argument);
}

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
