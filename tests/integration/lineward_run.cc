#include "integration/lineward_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace lineward::testing {

RunTree::RunTree(const std::string& ini_overrides) {
  for (const std::string& dir : {bin(), mame(), work(), temp()}) fs::create_directories(dir);
  fs::copy_file(LINEWARD_EXE, bin() + "/lineward");
  const std::string base = ReadFile(std::string(E2E_DIR) + "/base.ini");
  WriteFile(bin() + "/lineward.ini", SubstituteRoot(ApplyOverrides(base, ini_overrides), root()));
  fs::copy(std::string(E2E_DIR) + "/standin", mame(), fs::copy_options::recursive);
  fs::permissions(mame() + "/mame", fs::perms(0755));
}

void RunTree::AddMame(const std::string& name, const std::string& script) const {
  WriteScript(mame() + "/" + name, script);
}

std::vector<std::string> RunTree::TempFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

pid_t StartLineward(const RunTree& tree, const RunOptions& options) {
  std::vector<std::string> args = {"lineward"};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LC_ALL=C", "TEMP=" + tree.temp(),
                                  "HOME=" + tree.root()};
  env.insert(env.end(), options.env.begin(), options.env.end());
  if (!options.preload.empty()) env.push_back("LD_PRELOAD=" + options.preload);
  if (options.uid) {
    // Another user must reach the executable, read the configuration and
    // write in the current directory and TEMP.
    for (const std::string& dir : {tree.root(), tree.bin(), tree.mame()})
      fs::permissions(dir, fs::perms(0755));
    for (const std::string& dir : {tree.work(), tree.temp()}) fs::permissions(dir, fs::perms(0777));
  }
  const std::string directory = options.directory.empty() ? tree.work() : options.directory;
  const std::string out =
      options.stdout_path.empty() ? tree.root() + "/stdout" : options.stdout_path;
  const std::string err =
      options.stderr_path.empty() ? tree.root() + "/stderr" : options.stderr_path;
  const std::string exe = tree.bin() + "/lineward";

  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (options.own_process_group) ::setpgid(0, 0);
  // The run starts as from an interactive shell, whatever the test binary
  // was started with.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ})
    ::signal(signal_number, SIG_DFL);
  if (::chdir(directory.c_str()) != 0) ::_exit(125);
  ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
  ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDOUT_FILENO);
  ::dup2(options.stderr_fd >= 0 ? options.stderr_fd
                                : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666),
         STDERR_FILENO);
  if (options.file_size_limit) {
    const rlimit limit{static_cast<rlim_t>(*options.file_size_limit),
                       static_cast<rlim_t>(*options.file_size_limit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.address_space_limit) {
    const rlimit limit{static_cast<rlim_t>(*options.address_space_limit),
                       static_cast<rlim_t>(*options.address_space_limit)};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  for (const int fd : options.closed_fds) ::close(fd);
  if (options.uid && (::setgid(*options.uid) != 0 || ::setuid(*options.uid) != 0)) ::_exit(124);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  ::alarm(600);  // a hung run fails its test instead of the whole suite
  ::execve(exe.c_str(), argv.data(), envp.data());
  ::_exit(126);
}

RunOutcome WaitLineward(pid_t pid, const RunTree& tree, const RunOptions& options) {
  RunOutcome outcome;
  while (::waitpid(pid, &outcome.status, 0) < 0 && errno == EINTR) {
  }
  if (options.stdout_path.empty()) outcome.stdout_text = ReadFile(tree.root() + "/stdout");
  if (options.stderr_path.empty() && options.stderr_fd < 0)
    outcome.stderr_text = ReadFile(tree.root() + "/stderr");
  return outcome;
}

RunOutcome RunLineward(const RunTree& tree, const RunOptions& options) {
  return WaitLineward(StartLineward(tree, options), tree, options);
}

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string CheatFile(long count) {
  std::string text = "; [ Pac-Man (Midway) ]\r\n";
  for (long i = 0; i < count; ++i)
    text += "pacman:0:4E0E:03:000:Infinite Lives " + std::to_string(i) + "\r\n";
  return text;
}

long CountLines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::vector<char> block(1 << 20);
  long lines = 0;
  for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;)
    lines += std::count(block.begin(), block.begin() + got, '\n');
  ::close(fd);
  return lines;
}

}  // namespace lineward::testing
