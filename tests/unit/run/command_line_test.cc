/*
 * Runs ParseCommandLine on literal argument lists and checks the flags, report format, file list
 * and error text it leaves behind. Parse puts the program name in front and gathers the return
 * value and both output arguments in one Parsed. Accepted lines are compared field by field,
 * refused ones by their exact message.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

struct Parsed {
  bool ok;
  CommandLine line;
  std::string error;
};

Parsed Parse(std::vector<const char*> arguments) {
  // Element 0 of argv is the program name and does not end up among the files, so the real
  // arguments must start at element 1.
  arguments.insert(arguments.begin(), "lineward");
  Parsed parsed;
  parsed.ok = ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), parsed.line,
                               parsed.error);
  return parsed;
}

using Files = std::vector<std::string>;

TEST(CommandLineTest, OptionsStandAnywhereAndDoubleDashEndsThem) {
  // The empty argument leaves no entry in the file list. After "--" the second "--check" is the
  // fourth file, not an option.
  const Parsed p =
      Parse({"a.dat", "--check", "", "b.dat", "--report=sarif", "--", "-x.dat", "--check"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.line.files, (Files{"a.dat", "b.dat", "-x.dat", "--check"}));
  EXPECT_TRUE(p.line.check);
  EXPECT_EQ(p.line.report, ReportFormat::kSarif);
  EXPECT_FALSE(p.line.help);
}

TEST(CommandLineTest, EachOption) {
  struct Case {
    std::vector<const char*> arguments;
    bool help, version, check;
    std::optional<ReportFormat> report;
    Files files;
  };
  // The help option matches in any letter case and does not stop the parse: the "x" after "--HeLp"
  // is still collected.
  const std::vector<Case> cases = {
      {{}, false, false, false, std::nullopt, {}},
      {{""}, false, false, false, std::nullopt, {}},
      {{"--help"}, true, false, false, std::nullopt, {}},
      {{"-H"}, true, false, false, std::nullopt, {}},
      {{"--HeLp", "x"}, true, false, false, std::nullopt, {"x"}},
      {{"--version"}, false, true, false, std::nullopt, {}},
      {{"--report=gnu"}, false, false, false, ReportFormat::kGnu, {}},
      {{"--report=json", "x"}, false, false, false, ReportFormat::kJson, {"x"}},
      {{"-", "/?"}, false, false, false, std::nullopt, {"-", "/?"}},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.arguments);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.line.help, c.help);
    EXPECT_EQ(p.line.version, c.version);
    EXPECT_EQ(p.line.check, c.check);
    EXPECT_EQ(p.line.report, c.report);
    EXPECT_EQ(p.line.files, c.files);
  }
}

TEST(CommandLineTest, UnknownOptionsAndFormatsAreRefused) {
  struct Case {
    std::vector<const char*> arguments;
    std::string error;
  };
  // Letter case does matter for --check. A bare --report is an unknown option, while "--report="
  // gets as far as the format name and fails on its being empty.
  const std::vector<Case> cases = {
      {{"-x"}, "unknown option \"-x\"; see lineward --help"},
      {{"a.dat", "--chek"}, "unknown option \"--chek\"; see lineward --help"},
      {{"--CHECK"}, "unknown option \"--CHECK\"; see lineward --help"},
      {{"--report"}, "unknown option \"--report\"; see lineward --help"},
      {{"--report=xml"}, "unknown report format \"xml\" (gnu, json or sarif); see lineward --help"},
      {{"--report="}, "unknown report format \"\" (gnu, json or sarif); see lineward --help"},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.arguments);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, c.error);
  }
}

}  // namespace
}  // namespace lineward
