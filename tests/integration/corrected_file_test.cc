// The corrected file is replaced, never damaged: runs of the real executable
// that end every way a run can end, and runs with something unusual at
// FixName. Whatever the ending, lineward leaves no file of its own beside
// the corrected file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace lineward::testing {
namespace {

constexpr uid_t kNobody = 65534;
const std::string kPrevious = "; the previous corrected file\r\n";

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// True once `condition` holds, within ten seconds.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A work directory holding a cheat file and a previous corrected file of
// mode 0640.
void WritePrevious(const RunTree& tree, const std::string& cheat = CheatFile(3)) {
  WriteFile(tree.work() + "/cheat.dat", cheat);
  WriteFile(tree.work() + "/CHEAT.FIX", kPrevious);
  ASSERT_EQ(::chmod((tree.work() + "/CHEAT.FIX").c_str(), 0640), 0);
}

// The previous corrected file is as it was, and the work directory holds
// the names it held before the run, no more.
void ExpectPreviousKept(const RunTree& tree, const std::vector<std::string>& names_before) {
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), kPrevious);
  EXPECT_EQ(ModeOf(tree.work() + "/CHEAT.FIX"), 0640u);
  EXPECT_EQ(DirectoryNames(tree.work()), names_before);
}

TEST(CorrectedFileTest, FailureBeforeTheScanKeepsThePreviousFile) {
  const struct {
    const char* what;
    std::string overrides;
    std::function<void(const RunTree&)> setup;
    std::vector<std::string> env;
    std::string error;
  } cases[] = {
      {"MAME cannot be started",
       "MAMEExe=norun\n",
       [](const RunTree& tree) {
         tree.AddMame("norun", "#!/bin/sh\nexit 0\n");
         ::chmod((tree.mame() + "/norun").c_str(), 0644);
       },
       {},
       "Could not execute MAME."},
      {"MAME lists no game",
       "MAMEExe=silent\n",
       [](const RunTree& tree) { tree.AddMame("silent", "#!/bin/sh\nexit 0\n"); },
       {},
       "MAME did not gave any informations."},
      {"more games than LINEWARD_MAXGAMES",
       "",
       [](const RunTree&) {},
       {"LINEWARD_MAXGAMES=3"},
       "Not enough memory."},
      // Before the corrected file is even tested.
      {"the cheat file cannot be opened",
       "",
       [](const RunTree& tree) { fs::remove(tree.work() + "/cheat.dat"); },
       {},
       "Could not open CHEAT.DAT ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree(c.overrides);
    WritePrevious(tree);
    c.setup(tree);
    const std::vector<std::string> names_before = DirectoryNames(tree.work());
    ProgramOptions options = tree.Lineward();
    options.env.insert(options.env.end(), c.env.begin(), c.env.end());
    const ProgramResult outcome = RunToEnd(options);
    EXPECT_EQ(outcome.exit_code(), 1);
    EXPECT_NE(outcome.stdout_text.find("Error : " + c.error + "\n"), std::string::npos)
        << outcome.stdout_text;
    ExpectPreviousKept(tree, names_before);
  }
}

// The file then holds what the scan wrote before the error, so that the
// user sees where it stopped.
TEST(CorrectedFileTest, FatalErrorInTheScanPutsThePartialFileInPlace) {
  const struct {
    const char* what;
    std::string cheat;
    std::string partial;
  } cases[] = {
      {"a second section of one game",
       "; [ Pac-Man (Midway) ]\r\npacman:0:4E0E:03:000:First\r\n; [ Pac-Man (Midway) ]\r\n"
       "pacman:0:4E0E:03:000:Second\r\n",
       "; [ Pac-Man (Midway) ]\r\npacman:0:4E0E:03:000:First\r\n; [ Pac-Man (Midway) ]\r\n"},
      {"a game MAME does not know", "; [ Anything ]\r\nzzzgame:0:4E0E:03:000:Not in MAME\r\n",
       "; [ Anything ]\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree("SectionMatch=FALSE\n");
    WritePrevious(tree, c.cheat);
    const ProgramResult outcome = RunToEnd(tree.Lineward());
    EXPECT_EQ(outcome.exit_code(), 1);
    EXPECT_NE(outcome.stdout_text.find("Error : Unexpected game."), std::string::npos);
    EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), c.partial);
    EXPECT_EQ(ModeOf(tree.work() + "/CHEAT.FIX"), 0640u);
    EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
  }
}

// Interrupted while MAME is at work, or while the scan waits for the next
// line of a cheat file that comes slowly through a FIFO.
TEST(CorrectedFileTest, InterruptKeepsThePreviousFile) {
  const struct {
    const char* what;
    int signal_number;
    bool in_scan;
  } cases[] = {
      {"SIGINT during the queries", SIGINT, false}, {"SIGTERM during the queries", SIGTERM, false},
      {"SIGINT during the scan", SIGINT, true},     {"SIGTERM during the scan", SIGTERM, true},
      {"SIGHUP during the scan", SIGHUP, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree(c.in_scan ? "" : "MAMEExe=slow\n");
    tree.AddMame("slow", "#!/bin/sh\ntouch \"$HOME/mame-started\"\nexec sleep 60\n");
    WritePrevious(tree);
    const std::string cheat = tree.work() + "/cheat.dat";
    int writer = -1;
    if (c.in_scan) {
      fs::remove(cheat);
      ASSERT_EQ(::mkfifo(cheat.c_str(), 0644), 0);
    }
    const std::vector<std::string> names_before = DirectoryNames(tree.work());
    ProgramOptions options = tree.Lineward();
    // Looked at while the run goes on.
    options.stdout_to = Stream::Path(tree.root() + "/stdout");
    // The waits below take at most ten seconds each, and the run has ten
    // more to end once signalled; a run still going then is killed and the
    // test fails.
    options.timeout = std::chrono::seconds(30);
    ProgramRun run(options);
    if (c.in_scan) {
      // Opens as soon as lineward reads; the first lines begin the scan.
      ASSERT_TRUE(WaitFor([&] {
        writer = ::open(cheat.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0;
      }));
      const std::string start = CheatFile(3);
      ASSERT_EQ(::write(writer, start.data(), start.size()), static_cast<ssize_t>(start.size()));
      ASSERT_TRUE(WaitFor([&] {
        return ReadFile(tree.root() + "/stdout").find("Statistics for") != std::string::npos;
      }));
    } else {
      ASSERT_TRUE(WaitFor([&] { return FileExists(tree.root() + "/mame-started"); }));
    }
    ::kill(run.pid(), c.signal_number);
    const ProgramResult outcome = run.Wait();
    if (writer >= 0) ::close(writer);
    EXPECT_EQ(outcome.signal(), c.signal_number) << "status " << outcome.status;
    EXPECT_EQ(outcome.stderr_text, "lineward: CHEAT.FIX is as it was\n");
    ExpectPreviousKept(tree, names_before);
    EXPECT_TRUE(tree.TempFiles().empty());
  }
}

// A directory with no free blocks or inodes takes no new file. Writing the
// previous file in place instead would leave it cut when the disk fills
// during the scan: the name is refused and the previous file kept.
TEST(CorrectedFileTest, DirectoryWithoutRoomRefusesTheName) {
  const struct {
    const char* what;
    int error_number;
    std::string reason;
  } cases[] = {
      {"no free blocks or inodes", ENOSPC, "No space left on device"},
      {"the user's quota spent", EDQUOT, "Disk quota exceeded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTree tree;
    WritePrevious(tree);
    const std::vector<std::string> names_before = DirectoryNames(tree.work());
    ProgramOptions options = tree.Lineward();
    options.preload = FAULT_INJECTION;
    options.env.insert(options.env.end(), {"LINEWARD_FAIL_CREATE=" + std::to_string(c.error_number),
                                           "ASAN_OPTIONS=verify_asan_link_order=0"});
    const ProgramResult outcome = RunToEnd(options);
    EXPECT_EQ(outcome.exit_code(), 1);
    EXPECT_EQ(outcome.stdout_text, "\nError : Could not create CHEAT.FIX .\n\n");
    EXPECT_EQ(outcome.stderr_text, "lineward: cannot create the corrected file CHEAT.FIX: " +
                                       c.reason + "\nlineward: CHEAT.FIX is as it was\n");
    ExpectPreviousKept(tree, names_before);
  }
}

// A link to a FIFO is written through only when it is the user's own (or
// root's): one that another user planted would hand that user the whole
// corrected file. Such a link is replaced like any other.
TEST(CorrectedFileTest, LinkToAFifoIsFollowedOnlyWhenItIsTheUsersOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to make";
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "the user's own link" : "another user's link");
    RunTree tree;
    WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
    ASSERT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
    const std::string expected = ReadFile(tree.work() + "/CHEAT.FIX");
    fs::remove(tree.work() + "/CHEAT.FIX");
    const std::string fifo = tree.root() + "/listener";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string link = tree.work() + "/CHEAT.FIX";
    fs::create_symlink(fifo, link);
    if (!own) {
      ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    }
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    EXPECT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
    std::string got(expected.size() + 1, '\0');
    const ssize_t size = ::read(reader, got.data(), got.size());
    ::close(reader);
    got.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (own) {
      EXPECT_EQ(got, expected);
      EXPECT_TRUE(fs::is_symlink(link));
    } else {
      EXPECT_EQ(got, "");
      EXPECT_FALSE(fs::is_symlink(link));
      EXPECT_EQ(ReadFile(link), expected);
    }
    EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
  }
}

// Threads that cannot be started are noted on standard error; the check
// and the corrected file are the same without them.
TEST(CorrectedFileTest, ThreadsThatCannotStartAreNotedAndChangeNothing) {
  RunTree tree("MaxCheatByGame=-1\n");
  // Past a block, so that the check would take workers.
  WriteFile(tree.work() + "/cheat.dat", CheatFile(100000));
  ASSERT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  const std::string expected = ReadFile(tree.work() + "/CHEAT.FIX");
  fs::remove(tree.work() + "/CHEAT.FIX");
  ProgramOptions options = tree.Lineward();
  options.preload = FAULT_INJECTION;
  options.env.insert(options.env.end(), {"LINEWARD_THREADS=4", "LINEWARD_FAIL_THREADS=1",
                                         "ASAN_OPTIONS=verify_asan_link_order=0"});
  const ProgramResult outcome = RunToEnd(options);
  EXPECT_EQ(outcome.exit_code(), 0);
  EXPECT_EQ(outcome.stderr_text,
            "lineward: cannot start the thread that writes CHEAT.FIX: Resource temporarily "
            "unavailable; the check writes it on its own thread\n"
            "lineward: cannot start a worker thread of the check: Resource temporarily "
            "unavailable; it goes on with 1 of 4 threads\n");
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), expected);
}

// A link planted at FixName must not make the run write another file.
TEST(CorrectedFileTest, SymbolicLinkIsReplacedAndItsTargetUntouched) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  ASSERT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  const std::string expected = ReadFile(tree.work() + "/CHEAT.FIX");
  fs::remove(tree.work() + "/CHEAT.FIX");
  const std::string target = tree.root() + "/precious";
  WriteFile(target, "another file\n");
  fs::create_symlink(target, tree.work() + "/CHEAT.FIX");

  EXPECT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  EXPECT_FALSE(fs::is_symlink(tree.work() + "/CHEAT.FIX"));
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), expected);
  EXPECT_EQ(ReadFile(target), "another file\n");
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
}

TEST(CorrectedFileTest, PermissionsOfTheReplacedFileOrTheUmask) {
  RunTree tree;
  WritePrevious(tree);
  const mode_t old_mask = ::umask(077);  // the run inherits it
  EXPECT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  EXPECT_EQ(ModeOf(tree.work() + "/CHEAT.FIX"), 0640u) << "the previous file's";
  EXPECT_NE(ReadFile(tree.work() + "/CHEAT.FIX"), kPrevious);

  fs::remove(tree.work() + "/CHEAT.FIX");
  ::umask(027);
  EXPECT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  ::umask(old_mask);
  EXPECT_EQ(ModeOf(tree.work() + "/CHEAT.FIX"), 0640u) << "0666 less the umask";
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
}

// /dev/null keeps only the statistics; the link to it stays.
TEST(CorrectedFileTest, DeviceIsWrittenDirectly) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  fs::create_symlink("/dev/null", tree.work() + "/CHEAT.FIX");
  const ProgramResult outcome = RunToEnd(tree.Lineward());
  EXPECT_EQ(outcome.exit_code(), 0);
  EXPECT_NE(outcome.stdout_text.find("Job done"), std::string::npos);
  EXPECT_EQ(fs::read_symlink(tree.work() + "/CHEAT.FIX").string(), "/dev/null");
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
}

TEST(CorrectedFileTest, FifoIsWrittenDirectlyAndOneWithoutReaderRefusedAtOnce) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  ASSERT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  const std::string expected = ReadFile(tree.work() + "/CHEAT.FIX");
  fs::remove(tree.work() + "/CHEAT.FIX");
  const std::string fifo = tree.work() + "/CHEAT.FIX";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

  ProgramOptions options = tree.Lineward();
  options.timeout = std::chrono::seconds(10);  // a run that waits for a reader fails the test
  const ProgramResult refused = RunToEnd(options);
  EXPECT_EQ(refused.exit_code(), 1);
  EXPECT_EQ(refused.stdout_text, "\nError : Could not create CHEAT.FIX .\n\n");
  EXPECT_EQ(refused.stderr_text,
            "lineward: cannot create the corrected file CHEAT.FIX: No such device or address\n"
            "lineward: CHEAT.FIX is as it was\n");

  // The whole corrected file fits in the pipe, so it can be read afterwards.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(RunToEnd(options).exit_code(), 0);
  std::string got(expected.size() + 1, '\0');
  const ssize_t size = ::read(reader, got.data(), got.size());
  ::close(reader);
  EXPECT_EQ(got.substr(0, size > 0 ? static_cast<std::size_t>(size) : 0), expected);
  EXPECT_EQ(DirectoryNames(tree.work()), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
}

// A directory that takes no new file: the writable file in it is written
// where it is, and emptied only when the scan begins.
TEST(CorrectedFileTest, FileInAReadOnlyDirectoryIsWrittenInPlace) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  ASSERT_EQ(RunToEnd(tree.Lineward()).exit_code(), 0);
  const std::string expected = ReadFile(tree.work() + "/CHEAT.FIX");

  const std::string dir = tree.root() + "/read-only";
  fs::create_directory(dir);
  WriteFile(dir + "/cheat.dat", CheatFile(3));
  WriteFile(dir + "/CHEAT.FIX", kPrevious);
  ASSERT_EQ(::chmod((dir + "/CHEAT.FIX").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  ProgramOptions options = tree.Lineward();
  options.directory = dir;
  if (::geteuid() == 0) {  // root writes in any directory
    tree.ShareWithOtherUsers();
    options.user = kNobody;
  }

  ProgramOptions capped = options;
  capped.env.push_back("LINEWARD_MAXGAMES=3");  // a fatal error before the scan
  EXPECT_EQ(RunToEnd(capped).exit_code(), 1);
  EXPECT_EQ(ReadFile(dir + "/CHEAT.FIX"), kPrevious);

  EXPECT_EQ(RunToEnd(options).exit_code(), 0);
  EXPECT_EQ(ReadFile(dir + "/CHEAT.FIX"), expected);
  EXPECT_EQ(ModeOf(dir + "/CHEAT.FIX"), 0666u);
  EXPECT_EQ(DirectoryNames(dir), (std::vector<std::string>{"CHEAT.FIX", "cheat.dat"}));
  ::chmod(dir.c_str(), 0755);
}

// Two runs that write one FixName at once each write a file of their own:
// the last rename wins, and what it leaves is one run's whole file.
TEST(CorrectedFileTest, TwoRunsAtOnceLeaveOneWholeFile) {
  RunTree tree("MAMEExe=slow\n");
  tree.AddMame("slow", "#!/bin/sh\nsleep 0.3\nexec \"$(dirname \"$0\")/mame\" \"$@\"\n");
  const std::string cheats[] = {CheatFile(30000), CheatFile(20000)};  // each past the buffer
  const std::string names[] = {"one.dat", "two.dat"};
  std::string expected[2];
  for (int i = 0; i < 2; ++i) {
    WriteFile(tree.work() + "/" + names[i], cheats[i]);
    ASSERT_EQ(RunToEnd(tree.Lineward({names[i]})).exit_code(), 0);
    expected[i] = ReadFile(tree.work() + "/CHEAT.FIX");
  }
  ASSERT_NE(expected[0], expected[1]);

  std::vector<ProgramRun> runs;
  runs.reserve(2);
  for (const std::string& name : names) runs.emplace_back(tree.Lineward({name}));
  for (ProgramRun& run : runs) {
    const ProgramResult outcome = run.Wait();
    EXPECT_EQ(outcome.exit_code(), 0);
    EXPECT_EQ(outcome.stderr_text, "");
  }
  const std::string fixed = ReadFile(tree.work() + "/CHEAT.FIX");
  EXPECT_TRUE(fixed == expected[0] || fixed == expected[1]) << fixed.size() << " bytes";
  EXPECT_EQ(DirectoryNames(tree.work()),
            (std::vector<std::string>{"CHEAT.FIX", "one.dat", "two.dat"}));
}

}  // namespace
}  // namespace lineward::testing
