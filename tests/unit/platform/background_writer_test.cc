#include "platform/background_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/test_support.h"

namespace lineward {
namespace {

// Fills buffers of `size` bytes from `text` and hands them over, in
// order; returns the first error number that Hand or Finish gave.
int WriteThrough(BackgroundWriter& writer, const std::string& text, std::size_t size) {
  int error_number = 0;
  for (std::size_t at = 0; at < text.size() && error_number == 0; at += size) {
    char* buffer = writer.Take();
    const std::size_t piece = std::min(size, text.size() - at);
    std::memcpy(buffer, text.data() + at, piece);
    error_number = writer.Hand(buffer, piece);
  }
  const int finished = writer.Finish();
  return error_number != 0 ? error_number : finished;
}

std::string Numbers(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + ",";
  return text;
}

// Many more buffers than the ring holds, each its own piece of the text.
TEST(BackgroundWriterTest, EveryBufferIsWrittenInOrder) {
  testing::ScopedTempDir dir;
  const std::string path = dir.File("OUT");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string text = Numbers(20000);
  for (const std::size_t count : {2u, 3u, 16u}) {
    SCOPED_TRACE(count);
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    BackgroundWriter writer(fd, count, 37);
    EXPECT_EQ(WriteThrough(writer, text, 37), 0);
    EXPECT_EQ(writer.Finish(), 0);  // a second time: the same
    EXPECT_EQ(testing::ReadFile(path), text);
  }
  ::close(fd);
}

// Past the file size limit the write fails: what fitted is in the file,
// not a byte of what was handed over after it, and the failure is given
// back however many buffers were handed over meanwhile.
TEST(BackgroundWriterTest, NothingIsWrittenAfterTheFailedWrite) {
  testing::ScopedTempDir dir;
  const std::string path = dir.File("OUT");
  const std::string text = Numbers(5000);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) ::_exit(91);
    BackgroundWriter writer(fd, 4, 64);
    ::_exit(WriteThrough(writer, text, 64) == EFBIG ? 0 : 92);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(testing::ReadFile(path), text.substr(0, 1000));
}

}  // namespace
}  // namespace lineward
