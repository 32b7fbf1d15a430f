// Runs every case folder under cases/ through the real executable and
// compares exit code, screen, standard error and the files of the current
// directory with the case's expected/ folder. Set LINEWARD_E2E_UPDATE=1 to
// write what the program does into expected/ instead (then read the diff).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "e2e/e2e_case.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace lineward::testing {
namespace {

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(E2E_DIR) / "cases"))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadOr(const fs::path& path, const std::string& fallback) {
  return fs::exists(path) ? ReadFile(path) : fallback;
}

void Update(const fs::path& expected, const RunResult& result) {
  fs::create_directories(expected);
  WriteFile(expected / "exit", std::to_string(result.exit_code) + "\n");
  WriteFile(expected / "stdout", result.stdout_text);
  if (!result.stderr_text.empty()) WriteFile(expected / "stderr", result.stderr_text);
  for (const auto& [name, bytes] : result.work_files) {
    const auto before = result.work_before.find(name);
    if (before != result.work_before.end() && before->second == bytes) continue;
    fs::create_directories((expected / "work" / name).parent_path());
    WriteFile(expected / "work" / name, bytes);
  }
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, Run) {
  const fs::path case_dir = fs::path(E2E_DIR) / "cases" / GetParam();
  const fs::path expected = case_dir / "expected";
  ScopedTempDir root;
  const RunResult result = RunCase(case_dir.string(), root.path());
  if (std::getenv("LINEWARD_E2E_UPDATE") != nullptr) {
    Update(expected, result);
    return;
  }

  EXPECT_EQ(result.exit_code, std::stoi(ReadOr(expected / "exit", "0")));
  EXPECT_EQ(result.stdout_text, ReadOr(expected / "stdout", ""));
  EXPECT_EQ(result.stderr_text, ReadOr(expected / "stderr", ""));

  // Every file is either expected with these bytes, or was there before the
  // run and is left byte for byte as it was (the cheat file above all).
  for (const auto& [name, bytes] : result.work_files) {
    SCOPED_TRACE(name);
    const fs::path want = expected / "work" / name;
    if (fs::exists(want)) {
      EXPECT_EQ(bytes, ReadFile(want));
    } else {
      const auto before = result.work_before.find(name);
      ASSERT_NE(before, result.work_before.end()) << "unexpected file";
      EXPECT_EQ(bytes, before->second) << "changed by the run";
    }
  }
  for (const auto& [name, bytes] : result.work_before) {
    EXPECT_TRUE(result.work_files.count(name)) << name << " was removed";
  }
  if (fs::exists(expected / "work")) {
    for (const auto& entry : fs::recursive_directory_iterator(expected / "work")) {
      if (!entry.is_regular_file()) continue;
      EXPECT_TRUE(result.work_files.count(fs::relative(entry.path(), expected / "work").string()))
          << entry.path() << " was not written";
    }
  }
  EXPECT_TRUE(result.temp_files.empty()) << "left in TEMP: " << result.temp_files.front();
}

// What `diff` prints for the files `a` and `b`.
std::string Diff(const std::string& a, const std::string& b) {
  const std::string command = "diff '" + a + "' '" + b + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    text.append(buffer, got);
  pclose(pipe);
  return text;
}

// The corrected copy of an LF cheat file has LF line ends too, so `diff`
// between the two shows only the lines the check added: every line of the
// cheat file stands in the copy unchanged.
TEST(EndToEndDiff, LfCheatFileDiffersOnlyByAddedLines) {
  const fs::path case_dir = fs::path(E2E_DIR) / "cases" / "text-lf-diff-shows-added-lines";
  ScopedTempDir root;
  const RunResult result = RunCase(case_dir.string(), root.path());
  ASSERT_EQ(result.exit_code, 0);
  const std::string cheat = root.path() + "/work/cheat.dat", fix = root.path() + "/work/CHEAT.FIX";
  std::istringstream diff(Diff(cheat, fix));
  const std::regex add_command("[0-9]+a[0-9]+(,[0-9]+)?");
  int added = 0;
  for (std::string line; std::getline(diff, line);) {
    SCOPED_TRACE(line);
    if (line.rfind("> ", 0) == 0 || line == ">")
      ++added;
    else
      EXPECT_TRUE(std::regex_match(line, add_command)) << "not an added line";
  }
  const auto count_lines = [](const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  EXPECT_EQ(added, count_lines(ReadFile(fix)) - count_lines(ReadFile(cheat)));
  EXPECT_GT(added, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(CaseNames()), [](const auto& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

}  // namespace
}  // namespace lineward::testing
