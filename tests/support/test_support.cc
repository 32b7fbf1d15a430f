/*
 * Gives tests temporary directories, file and process queries, and edits of configuration text.
 * Failed setup steps such as writing a file are recorded as test failures and execution goes on,
 * so a caller is not stopped by them. The text functions work on strings alone; their result
 * reaches a file only when the caller writes it.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

namespace lineward::testing {

ScopedTempDir::ScopedTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lineward-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
  // real name.
  if (mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = tmpl;
}

ScopedTempDir::~ScopedTempDir() {
  // Null when no test is running; the directory is then removed.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info != nullptr && info->result()->Failed()) {
    std::cerr << "kept for inspection: " << path_ << "\n";
    return;
  }
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScopedTempDir::File(const std::string& name) const { return path_ + "/" + name; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, body);
  if (chmod(path.c_str(), 0755) != 0) ADD_FAILURE() << "cannot chmod " << path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> DirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  return names;
}

bool ProcessEnds(pid_t pid) {
  // 1000 tries, 10 ms apart, make the ten seconds.
  for (int i = 0; i < 1000; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state follows the command name, which stands in parentheses.
    const std::size_t name_end = line.rfind(')');
    // The name may itself contain a parenthesis, hence the search from the end: in "42 (a) b) Z 1"
    // the last one is followed by the state Z, a zombie.
    if (name_end != std::string::npos && line.compare(name_end, 3, ") Z") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string ApplyOverrides(const std::string& base, const std::string& overrides) {
  std::vector<std::string> lines;
  std::istringstream in(base);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::istringstream changes(overrides);
  for (std::string change; std::getline(changes, change);) {
    // The key keeps its "=", so "Size=" does not match a line "SizeMax=3".
    const std::string key = change.substr(0, change.find('=') + 1);
    const auto at = std::find_if(lines.begin(), lines.end(), [&key](const std::string& line) {
      return line.rfind(key, 0) == 0;
    });
    EXPECT_NE(at, lines.end()) << "no option " << key << " to override";
    if (at != lines.end()) *at = change;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string SubstituteRoot(std::string text, const std::string& root) {
  // The search resumes behind the inserted text, so a root that itself contains "@ROOT@" cannot
  // loop forever.
  for (std::size_t at = text.find("@ROOT@"); at != std::string::npos;
       at = text.find("@ROOT@", at + root.size()))
    text.replace(at, 6, root);
  return text;
}

}  // namespace lineward::testing
