#include "integration/lineward_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace lineward::testing {

RunTree::RunTree(const std::string& ini_overrides) {
  for (const std::string& dir : {bin(), mame(), work(), temp()}) fs::create_directories(dir);
  fs::copy_file(LINEWARD_EXE, bin() + "/lineward");
  const std::string base = ReadFile(std::string(E2E_DIR) + "/base.ini");
  // Overrides go in before the root is substituted, so the substitution covers their text too.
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
  // A directory iterator gives names in no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

ProgramOptions RunTree::Lineward(const std::vector<std::string>& args) const {
  ProgramOptions options;
  options.program = bin() + "/lineward";
  options.args = {"lineward"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.env = {"PATH=/usr/bin:/bin", "LC_ALL=C", "TEMP=" + temp(), "HOME=" + root()};
  options.directory = work();
  options.timeout = std::chrono::minutes(10);
  return options;
}

ProgramOptions RunTree::LinewardMeasuringPeak() const {
  ProgramOptions options = Lineward();
  options.preload = PEAK_MEMORY;
  options.env.insert(options.env.end(),
                     {"LINEWARD_PEAK_FILE=" + root() + "/peak",
                      // memory that AddressSanitizer holds back after a free is
                      // not the program's
                      "ASAN_OPTIONS=quarantine_size_mb=0:verify_asan_link_order=0"});
  return options;
}

long RunTree::PeakKb() const {
  const std::string peak = ReadFile(root() + "/peak");
  // This check does not stop the test: with an empty file, atol then yields 0.
  EXPECT_FALSE(peak.empty()) << "no peak reported";
  return std::atol(peak.c_str());
}

void RunTree::ShareWithOtherUsers() const {
  // Another user needs search permission on root as well to reach anything below it.
  for (const std::string& dir : {root(), bin(), mame()}) fs::permissions(dir, fs::perms(0755));
  for (const std::string& dir : {work(), temp()}) fs::permissions(dir, fs::perms(0777));
}

// CheatFile(2) is three CR LF lines: the section header, then cheats numbered 0 and 1.
std::string CheatFile(long count) {
  std::string text = "; [ Pac-Man (Midway) ]\r\n";
  for (long i = 0; i < count; ++i)
    text += "pacman:0:4E0E:03:000:Infinite Lives " + std::to_string(i) + "\r\n";
  return text;
}

// Returns -1 if the file cannot be opened; a last line without LF is not counted.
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
