/*
 * Checks how a ReplacedFile gives a name new content: through a new file beside it that Commit
 * puts in place, or by direct writing where the name leads to a device, a FIFO with a reader, or a
 * file in a directory that takes no new file. The tests write to the raw descriptor, end with
 * Commit, Discard or the destructor, and then compare text, modes and the directory's names. Cases
 * that need fewer rights or a fatal signal run in a forked child, whose exit code or wait status
 * carries the outcome to the parent.
 */
#include "platform/replaced_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "support/test_support.h"
#include "util/io_failure.h"

namespace lineward {
namespace {

using testing::ReadFile;
using testing::WriteFile;

constexpr uid_t kNobody = 65534;

class ReplacedFileTest : public ::testing::Test {
 protected:
  // Tests compare the whole list, so a new file left behind under any name fails them. The
  // expected lists are in name order.
  std::vector<std::string> Names() const { return testing::DirectoryNames(dir_.path()); }

  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
  // failure therefore comes back as null, and a caller that uses the file must check for it.
  std::unique_ptr<ReplacedFile> Create() {
    std::string reason;
    auto file = ReplacedFile::Create(path_, reason);
    EXPECT_NE(file, nullptr) << reason;
    return file;
  }

  // A short write counts as a failure. The ASSERT leaves this helper only; the calling test goes
  // on.
  void Write(const ReplacedFile& file, const std::string& text) {
    ASSERT_EQ(::write(file.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  testing::ScopedTempDir dir_;
  // Initialized from dir_, so it has to be declared after it.
  std::string path_ = dir_.File("CHEAT.FIX");
};

// Follows symbolic links and keeps the permission, set-id and sticky bits without the file type. A
// failed stat gives 0, which matches none of the modes expected here.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST_F(ReplacedFileTest, CommitPutsTheNewFileInPlaceWithThePermissionsOfTheOld) {
  // The umask can be read only by setting it, so the second call puts the old value back. With a
  // mask of 022, a file without a predecessor must get 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct Case {
    const char* what;
    bool previous;
    mode_t mode;  // of the previous file, and what the new one must have
  } const cases[] = {
      {"no previous file", false, static_cast<mode_t>(0666 & ~mask)},
      {"a previous file of mode 0640", true, 0640},
      {"a previous file of mode 0604", true, 0604},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the pass before committed; on the first pass there is nothing to remove, which
    // is no error.
    std::filesystem::remove(path_);
    if (c.previous) {
      // Longer than "new\r\n", so that a tail of the old text would show if the old file were
      // overwritten without being emptied.
      WriteFile(path_, "previous content, longer than the new");
      ASSERT_EQ(::chmod(path_.c_str(), c.mode), 0);
    }
    auto file = Create();
    ASSERT_NE(file, nullptr);
    // Owner-only until it is complete.
    ASSERT_EQ(Names().size(), c.previous ? 2u : 1u);
    // The new file's name is the target's name with a suffix, so it sorts after CHEAT.FIX and is
    // the last one, with or without a previous file.
    EXPECT_EQ(ModeOf(dir_.File(Names().back())), 0600u) << Names().back();
    if (c.previous) {
      EXPECT_EQ(ReadFile(path_), "previous content, longer than the new");
    }
    file->BeginWriting();
    Write(*file, "new\r\n");
    file->Commit();
    EXPECT_EQ(ReadFile(path_), "new\r\n");
    EXPECT_EQ(ModeOf(path_), c.mode);
    EXPECT_EQ(Names(), std::vector<std::string>{"CHEAT.FIX"});
  }
}

TEST_F(ReplacedFileTest, DiscardLeavesThePreviousFileAndNothingElse) {
  WriteFile(path_, "previous");
  auto file = Create();
  ASSERT_NE(file, nullptr);
  file->BeginWriting();
  Write(*file, "partial");
  file->Discard();
  EXPECT_EQ(ReadFile(path_), "previous");
  EXPECT_EQ(Names(), std::vector<std::string>{"CHEAT.FIX"});
  // The destructor runs after an explicit Discard here, and this second ending must not touch the
  // previous file.
  file.reset();
  EXPECT_EQ(ReadFile(path_), "previous");

  std::filesystem::remove(path_);
  Create().reset();  // the destructor discards
  EXPECT_TRUE(Names().empty());
}

// A name left by an earlier run with the same process id is neither used
// nor removed.
TEST_F(ReplacedFileTest, TakenNewFileNameIsPassedBy) {
  // This spelling has to follow the names that Create tries: the test means something only while
  // this is one of them.
  const std::string stale = path_ + ".new-" + std::to_string(::getpid());
  WriteFile(stale, "an earlier run's");
  auto file = Create();
  ASSERT_NE(file, nullptr);
  // BeginWriting is left out here; what goes to a new file still reaches the name with Commit.
  Write(*file, "new");
  file->Commit();
  EXPECT_EQ(ReadFile(path_), "new");
  EXPECT_EQ(ReadFile(stale), "an earlier run's");
  EXPECT_EQ(Names().size(), 2u);
}

// The link's target lends the new file no permissions either.
TEST_F(ReplacedFileTest, SymbolicLinkIsReplacedAndItsTargetNeverWritten) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const std::string target = dir_.File("elsewhere");
  WriteFile(target, "another file");
  // 0777 has execute bits, which 0666 & ~mask lacks under any umask, so a mode taken from the
  // target would be noticed below.
  ASSERT_EQ(::chmod(target.c_str(), 0777), 0);
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file");
    // Removes the link itself or, on the second pass, the regular file that Commit put in its
    // place. The target stays for the checks below.
    std::filesystem::remove(path_);
    std::filesystem::create_symlink(dangling ? dir_.File("nothing") : target, path_);
    auto file = Create();
    ASSERT_NE(file, nullptr);
    Write(*file, "new");
    file->Commit();
    EXPECT_FALSE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ReadFile(path_), "new");
    EXPECT_EQ(ModeOf(path_), 0666 & ~mask);
    EXPECT_EQ(ReadFile(target), "another file");
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(testing::FileExists(dir_.File("nothing")));
  }
}

TEST_F(ReplacedFileTest, NamesThatCannotBeWrittenAreRefusedWithTheReason) {
  ASSERT_EQ(::mkfifo(dir_.File("FIFO").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir_.File("DIR").c_str(), 0700), 0);
  // The reasons are the system's own texts for EISDIR, ENOENT and ENXIO. The last is what a
  // non-blocking open for writing gives on a FIFO that nobody reads.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir_.File("DIR"), "Is a directory"},
      {dir_.File("no/such"), "No such file or directory"},
      // No reader: refused at once instead of waiting for one.
      {dir_.File("FIFO"), "No such device or address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason;
    EXPECT_EQ(ReplacedFile::Create(c.path, reason), nullptr);
    EXPECT_EQ(reason, c.reason);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"DIR", "FIFO"}));
}

TEST_F(ReplacedFileTest, DeviceAndFifoWithAReaderAreWrittenDirectly) {
  // Unlike a link to a regular file, a link to a device is followed and must still be there after
  // Commit.
  std::filesystem::create_symlink("/dev/null", path_);
  auto device = Create();
  ASSERT_NE(device, nullptr);
  Write(*device, "dropped");
  device->Commit();
  EXPECT_EQ(std::filesystem::read_symlink(path_).string(), "/dev/null");

  const std::string fifo = dir_.File("FIFO");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader has to come first, or Create would refuse the FIFO. O_NONBLOCK keeps this open from
  // waiting for a writer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string reason;
  auto file = ReplacedFile::Create(fifo, reason);
  ASSERT_NE(file, nullptr) << reason;
  // Blocking again, like any output.
  EXPECT_EQ(::fcntl(file->fd(), F_GETFL) & O_NONBLOCK, 0);
  Write(*file, "through the pipe");
  file->Commit();
  char buffer[64];
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  // A failed read gives -1, which as a size would be enormous; the max turns it into an empty
  // string, and the comparison fails cleanly.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
            "through the pipe");
  ::close(reader);
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHEAT.FIX", "FIFO"}));
}

// Runs `body` in a child process as a user who cannot write in the
// directory (root writes anywhere), and returns its exit code.
int ExitCodeWithoutDirectoryWrite(const std::string& dir, const std::function<int()>& body) {
  ::chmod(dir.c_str(), 0555);
  // The mode is changed before the fork and restored after the wait, so the child sees the closed
  // directory throughout and the parent can clean up later.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child leaves by _exit, so the parent's fixture is not destroyed in it and the temporary
    // directory stays. Code 90 means that root could not give up its rights.
    if (::geteuid() == 0 && ::setuid(kNobody) != 0) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod(dir.c_str(), 0755);
  // Death by a signal maps above 100, for example SIGABRT (6) to 106, apart from the bodies' small
  // codes and 90.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The file is written where it is, and emptied only when the writing
// begins: a run discarded before that leaves it whole.
TEST_F(ReplacedFileTest, FileInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  WriteFile(path_, "previous content");
  // The child may run as a user who does not own the file, so others need write permission too.
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  // A failed expectation in the child would not reach the parent's results, so each step that can
  // fail has its own exit code.
  const int code = ExitCodeWithoutDirectoryWrite(dir_.path(), [this] {
    std::string reason;
    auto discarded = ReplacedFile::Create(path_, reason);
    if (discarded == nullptr) return 1;
    discarded->Discard();
    if (ReadFile(path_) != "previous content") return 2;
    auto file = ReplacedFile::Create(path_, reason);
    if (file == nullptr) return 3;
    // Empties the old file. Without that, three bytes written over "previous content" would leave
    // "newvious content".
    file->BeginWriting();
    if (::write(file->fd(), "new", 3) != 3) return 4;
    file->Commit();
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(path_), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"CHEAT.FIX"});
}

// ... unless a symbolic link leads there: its target is never written.
TEST_F(ReplacedFileTest, LinkInADirectoryThatTakesNoNewFileIsRefused) {
  testing::ScopedTempDir elsewhere;
  const std::string target = elsewhere.File("precious");
  WriteFile(target, "another file");
  // The target and its directory are open to the child's user, so a refusal cannot come from the
  // target's own permissions.
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(elsewhere.path().c_str(), 0755), 0);
  std::filesystem::create_symlink(target, path_);
  const int code = ExitCodeWithoutDirectoryWrite(dir_.path(), [this] {
    std::string reason;
    if (ReplacedFile::Create(path_, reason) != nullptr) return 1;
    return reason == "Permission denied" ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(target), "another file");
}

// The handler's last line says that the name holds what it held.
TEST_F(ReplacedFileTest, InterruptRemovesTheNewFile) {
  WriteFile(path_, "previous");
  const std::string said = dir_.File("stderr");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGTERM, SIG_DFL);
    // Stderr is redirected before the signal is raised, to catch the handler's line. The file lies
    // in the same directory and so appears among the names at the end.
    const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(3);
    // Comes after SIGTERM is set to its default, because a signal that is ignored at this point
    // stays ignored.
    CleanUpOnInterrupt();
    std::string reason;
    auto file = ReplacedFile::Create(path_, reason);
    if (file == nullptr || ::write(file->fd(), "partial", 7) != 7) ::_exit(1);
    ::raise(SIGTERM);
    ::_exit(2);  // not reached
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The process must end by the signal itself, so that its parent sees an interrupt and not an
  // ordinary exit.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  EXPECT_EQ(ReadFile(path_), "previous");
  EXPECT_EQ(ReadFile(said), "lineward: " + path_ + " is as it was\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHEAT.FIX", "stderr"}));
}

TEST_F(ReplacedFileTest, StandingFollowsTheCommit) {
  WriteFile(path_, "previous");
  auto file = Create();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->standing(), FixStanding::kAsItWas);
  file->BeginWriting();
  Write(*file, "new");
  // The text is still in the new file, so the name holds the old one until Commit.
  EXPECT_EQ(file->standing(), FixStanding::kAsItWas);
  file->Commit();
  EXPECT_EQ(file->standing(), FixStanding::kNew);
  // Once committed, a Discard takes nothing back.
  file->Discard();
  EXPECT_EQ(file->standing(), FixStanding::kNew);

  // Written directly, the name holds what was written as soon as the
  // writing begins.
  const std::string device = dir_.File("NULL");
  std::filesystem::create_symlink("/dev/null", device);
  std::string reason;
  auto direct = ReplacedFile::Create(device, reason);
  ASSERT_NE(direct, nullptr) << reason;
  EXPECT_EQ(direct->standing(), FixStanding::kAsItWas);
  direct->BeginWriting();
  EXPECT_EQ(direct->standing(), FixStanding::kWrittenInPlace);
  direct->Commit();
  EXPECT_EQ(direct->standing(), FixStanding::kNew);

  EXPECT_EQ(StandingLine("CHEAT.FIX", FixStanding::kAsItWas), "lineward: CHEAT.FIX is as it was\n");
  EXPECT_EQ(StandingLine("CHEAT.FIX", FixStanding::kNew),
            "lineward: CHEAT.FIX is the new corrected file\n");
  EXPECT_EQ(StandingLine("CHEAT.FIX", FixStanding::kWrittenInPlace),
            "lineward: CHEAT.FIX holds the new corrected file as far as the run got\n");
}

// The previous file is exchanged with the new one and then removed: a
// link to it that another name holds keeps the old text, as after a
// rename. A directory that took the name meanwhile is neither exchanged
// nor replaced.
TEST_F(ReplacedFileTest, CommitExchangesWithAFileButNeverMovesADirectory) {
  WriteFile(path_, "previous");
  const std::string other_name = dir_.File("OTHER");
  // A hard link shares the old file's data, so it shows whether Commit wrote into that file or put
  // another under the name.
  ASSERT_EQ(::link(path_.c_str(), other_name.c_str()), 0);
  auto file = Create();
  ASSERT_NE(file, nullptr);
  Write(*file, "new");
  file->Commit();
  EXPECT_EQ(ReadFile(path_), "new");
  EXPECT_EQ(ReadFile(other_name), "previous");
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHEAT.FIX", "OTHER"}));

  auto late = Create();
  ASSERT_NE(late, nullptr);
  // A directory takes the name between Create and Commit.
  std::filesystem::remove(path_);
  ASSERT_EQ(::mkdir(path_.c_str(), 0700), 0);
  EXPECT_THROW(late->Commit(), IoFailure);
  EXPECT_EQ(late->standing(), FixStanding::kAsItWas);
  EXPECT_TRUE(std::filesystem::is_directory(path_));
  // The object is still alive here, so the failed Commit has itself removed the new file, without
  // waiting for the destructor.
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHEAT.FIX", "OTHER"}));
}

}  // namespace
}  // namespace lineward
