#include "e2e/e2e_case.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace lineward::testing {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  if (fs::exists(from))
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Every file under `work` and its bytes; a directory or a link to something
// other than a regular file is shown by its kind.
std::map<std::string, std::string> WorkFiles(const fs::path& work) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    const std::string name = entry.path().lexically_relative(work).string();
    std::error_code error;  // a link that leads nowhere (a loop) is special too
    if (entry.is_regular_file(error))
      files[name] = ReadFile(entry.path());
    else if (entry.is_directory(error))
      files[name] = "<directory>";
    else
      files[name] = "<special>";
  }
  return files;
}

}  // namespace

std::string MaskRoot(std::string text, const std::string& root) {
  for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
    text.replace(at, root.size(), "@ROOT@");
  return text;
}

std::string MaskSwapNames(const std::string& text) {
  static const std::regex kSwapName("[0-9A-F]{8}\\.TMP");
  return std::regex_replace(text, kSwapName, "XXXXXXXX.TMP");
}

std::string MaskElapsed(const std::string& screen) {
  static const std::string kJobDone = "Job done, in ";
  std::string masked = screen;
  for (std::size_t at = masked.find(kJobDone); at != std::string::npos;
       at = masked.find(kJobDone, at + 1)) {
    const std::size_t start = at + kJobDone.size();
    const std::size_t end = masked.find("\".", start);  // the time ends with a double quote
    if (end == std::string::npos) break;
    masked.replace(start, end + 1 - start, "<elapsed>");
  }
  return masked;
}

RunResult RunCase(const std::string& case_dir, const std::string& root) {
  const fs::path dir(case_dir);
  const fs::path bin = fs::path(root) / "bin", mame = fs::path(root) / "mame",
                 work = fs::path(root) / "work", temp = fs::path(root) / "temp";
  fs::create_directories(bin);
  fs::create_directories(temp);
  fs::copy_file(LINEWARD_EXE, bin / "lineward");
  if (fs::exists(dir / "lineward.ini")) {
    WriteFile(bin / "lineward.ini", SubstituteRoot(ReadFile(dir / "lineward.ini"), root));
  } else if (fs::exists(dir / "ini-overrides")) {
    WriteFile(bin / "lineward.ini",
              SubstituteRoot(ApplyOverrides(ReadFile(fs::path(E2E_DIR) / "base.ini"),
                                            ReadFile(dir / "ini-overrides")),
                             root));
  }
  // The stand-in MAME: the shared script unless the case brings its own.
  CopyTree(fs::path(E2E_DIR) / "standin", mame);
  CopyTree(dir / "mame", mame);
  for (const auto& entry : fs::directory_iterator(mame))
    if (entry.is_regular_file() && entry.path().filename().string().rfind("list", 0) != 0)
      fs::permissions(entry.path(), fs::perms(0755));
  CopyTree(dir / "work", work);

  std::vector<std::string> args = {"lineward"};
  if (fs::exists(dir / "args")) {
    for (const std::string& arg : Lines(ReadFile(dir / "args")))
      args.push_back(SubstituteRoot(arg, root));
  } else {
    args.push_back("cheat.dat");
  }
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LC_ALL=C", "TEMP=" + temp.string(),
                                  "HOME=" + root};
  if (fs::exists(dir / "env"))
    for (const std::string& line : Lines(ReadFile(dir / "env")))
      env.push_back(SubstituteRoot(line, root));

  if (fs::exists(dir / "setup")) {
    const std::string command =
        "cd '" + work.string() + "' && ROOT='" + root + "' sh '" + (dir / "setup").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "setup failed";
  }

  RunResult result;
  result.work_before = WorkFiles(work);

  // The screen goes to a file that is read afterwards, or where the case's
  // stdout-to file says (/dev/full, say); then nothing is captured.
  const std::string out_file = fs::exists(dir / "stdout-to")
                                   ? SubstituteRoot(Lines(ReadFile(dir / "stdout-to")).at(0), root)
                                   : root + "/stdout";
  const std::string err_file = root + "/stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(125);
    // The run starts as from an interactive shell, whatever signals the
    // suite itself was started with blocked or ignored.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ})
      signal(signal_number, SIG_DFL);
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    alarm(120);  // a hung run fails the case instead of the whole suite
    execve((bin / "lineward").c_str(), argv.data(), envp.data());
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);

  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (out_file == root + "/stdout") result.stdout_text = MaskElapsed(ReadFile(out_file));
  // The hints name files by their full paths, which lie under the run's root.
  result.stderr_text = MaskSwapNames(MaskRoot(ReadFile(err_file), root));
  result.work_files = WorkFiles(work);
  for (const auto& entry : fs::directory_iterator(temp))
    result.temp_files.push_back(entry.path().filename().string());
  return result;
}

}  // namespace lineward::testing
