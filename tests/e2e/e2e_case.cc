#include "e2e/e2e_case.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/program_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace lineward::testing {

namespace {

// A final newline adds no empty entry, but a blank line in the middle does; empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A missing source still leaves `to` as an empty directory. Existing files are overwritten, so a
// second call lays its files over those of the first.
void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  if (fs::exists(from))
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Every file under `work` and its bytes; a directory or a link to something
// other than a regular file is shown by its kind.
std::map<std::string, std::string> WorkFiles(const fs::path& work) {
  std::map<std::string, std::string> files;
  // The iterator does not descend into links to directories, so such a link appears as one
  // "<directory>" entry.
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

std::string MaskPaths(std::string text, const std::string& root) {
  const auto replace_all = [&text](const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    while (at != std::string::npos) {
      text.replace(at, from.size(), to);
      // Going on after the inserted text keeps a replacement from being searched again.
      at = text.find(from, at + to.size());
    }
  };
  replace_all(root, "@ROOT@");
  replace_all(LINEWARD_DOCDIR, "@DOCDIR@");
  return text;
}

std::string MaskElapsed(const std::string& screen) {
  static const std::string kJobDone = "Job done, in ";
  std::string masked = screen;
  for (std::size_t at = masked.find(kJobDone); at != std::string::npos;
       at = masked.find(kJobDone, at + 1)) {
    const std::size_t start = at + kJobDone.size();
    // `end` is at the quote, and the replacement takes the quote but not the period: `in 00h 00m
    // 00s 02".` becomes `in <elapsed>.`
    const std::size_t end = masked.find("\".", start);  // the time ends with a double quote
    if (end == std::string::npos) break;
    masked.replace(start, end + 1 - start, "<elapsed>");
  }
  return masked;
}

RunResult RunCase(const std::string& case_dir, const std::string& root,
                  const std::vector<std::string>& scan_env) {
  const fs::path dir(case_dir);
  const fs::path bin = fs::path(root) / "bin", mame = fs::path(root) / "mame",
                 work = fs::path(root) / "work", temp = fs::path(root) / "temp";
  fs::create_directories(bin);
  fs::create_directories(temp);
  // Throws when the target exists, so each call needs a root not used before.
  fs::copy_file(LINEWARD_EXE, bin / "lineward");
  if (fs::exists(dir / "lineward.ini")) {
    WriteFile(bin / "lineward.ini", SubstituteRoot(ReadFile(dir / "lineward.ini"), root));
  } else if (fs::exists(dir / "ini-overrides")) {
    // The root is substituted after the overrides are applied, so "@ROOT@" works in both files.
    WriteFile(bin / "lineward.ini",
              SubstituteRoot(ApplyOverrides(ReadFile(fs::path(E2E_DIR) / "base.ini"),
                                            ReadFile(dir / "ini-overrides")),
                             root));
  }
  // The stand-in MAME: the shared script unless the case brings its own.
  CopyTree(fs::path(E2E_DIR) / "standin", mame);
  // Copied second, so the case's files win over shared ones of the same name.
  CopyTree(dir / "mame", mame);
  // Files whose names begin with "list" keep their mode; the other regular files at the top level
  // become executable.
  for (const auto& entry : fs::directory_iterator(mame))
    if (entry.is_regular_file() && entry.path().filename().string().rfind("list", 0) != 0)
      fs::permissions(entry.path(), fs::perms(0755));
  CopyTree(dir / "work", work);

  if (fs::exists(dir / "setup")) {
    ProgramOptions setup;
    setup.program = "/bin/sh";
    setup.args = {"sh", (dir / "setup").string()};
    setup.env = {"PATH=/usr/bin:/bin", "LC_ALL=C", "ROOT=" + root};
    setup.directory = work.string();
    const ProgramResult done = RunToEnd(setup);
    // A failed setup is recorded as a test failure, yet the run still goes on.
    EXPECT_EQ(done.exit_code(), 0) << "setup failed: " << done.stdout_text << done.stderr_text;
  }

  ProgramOptions run;
  run.program = (bin / "lineward").string();
  run.args = {"lineward"};
  if (fs::exists(dir / "args")) {
    // Each line is one argument, spaces included; an empty file means no arguments at all, not the
    // default.
    for (const std::string& arg : Lines(ReadFile(dir / "args")))
      run.args.push_back(SubstituteRoot(arg, root));
  } else {
    run.args.push_back("cheat.dat");
  }
  run.env = {"PATH=/usr/bin:/bin", "LC_ALL=C", "TEMP=" + temp.string(), "HOME=" + root};
  std::vector<std::string> case_env;
  if (fs::exists(dir / "env"))
    for (const std::string& line : Lines(ReadFile(dir / "env")))
      case_env.push_back(SubstituteRoot(line, root));
  for (const std::string& entry : scan_env) {
    // The name keeps its "=", so an entry "AB=1" is not held back by a case line "ABC=2".
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(case_env.begin(), case_env.end(),
                     [&name](const std::string& line) { return line.rfind(name, 0) == 0; }))
      run.env.push_back(entry);
  }
  run.env.insert(run.env.end(), case_env.begin(), case_env.end());
  run.directory = work.string();
  // The screen is captured, or goes where the case's stdout-to file says
  // (/dev/full, say).
  if (fs::exists(dir / "stdout-to"))
    run.stdout_to = Stream::Path(SubstituteRoot(Lines(ReadFile(dir / "stdout-to")).at(0), root));

  RunResult result;
  // Taken after setup, so files that the script makes count as present before the run.
  result.work_before = WorkFiles(work);
  const ProgramResult done = RunToEnd(run);
  result.exit_code = done.exit_code();
  result.stdout_text = MaskElapsed(done.stdout_text);
  // The hints name files by their full paths, which lie under the run's root.
  result.stderr_text = MaskPaths(done.stderr_text, root);
  result.work_files = WorkFiles(work);
  for (const auto& entry : fs::directory_iterator(temp))
    result.temp_files.push_back(entry.path().filename().string());
  return result;
}

}  // namespace lineward::testing
