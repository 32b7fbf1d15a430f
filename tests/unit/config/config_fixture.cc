/*
 * Supplies configuration tests with a directory of program files, INI texts to read, and the
 * settings turned back into text for comparison. Options go by number, 1 to 14: the order in
 * GlobalOptions, the replacement in Global and the cases in Stored must stay in step. Read, Fault
 * and Hints parse the same way and differ in what they make of a fatal error.
 */
#include "config_fixture.h"

#include <sys/stat.h>

#include "config/configuration_reader.h"
#include "platform/line_reader.h"
#include "util/fatal_error.h"

namespace lineward::testing {

ConfigTest::ConfigTest() {
  WriteScript(dir_.File("mame"), "#!/bin/sh\nexit 0\n");
  // The length is given because the bytes include a zero, at which a plain literal would end.
  WriteFile(dir_.File("mame.exe"), std::string("MZ\x90\0\x03", 5));
  // Split after \x7F because the "E" is a hexadecimal digit and would become part of the escape.
  WriteFile(dir_.File("elfmame"), std::string("\x7F"
                                              "ELF\x02\x01\x01\0",
                                              8));
  WriteScript(dir_.File("averylongexecutable"), "#!/bin/sh\nexit 0\n");
  WriteFile(dir_.File("zm"), "ZM\x90");
  WriteFile(dir_.File("onebyte"), "M");
  WriteFile(dir_.File("empty"), "");
  // A constructor cannot use the ASSERT macros, which return from the function, so the failure is
  // only recorded.
  if (mkdir(dir_.File("sub").c_str(), 0755) != 0) ADD_FAILURE() << "cannot create sub";
}

std::vector<std::string> ConfigTest::GlobalOptions() const {
  return {
      "SectionMark=[]",
      "Separator=:",
      "Comments=;",
      "MaxCheatByGame=100",
      "MAMEPath=" + mame_dir(),
      "MAMEExe=mame",
      "SectionMatch=TRUE",
      "SectionCase=FALSE",
      "FixCase=M",
      "NoNeoGeo=TRUE",
      "NeoGeo=FALSE",
      "FixName=CHEAT.FIX",
      "FixTag=#FIXME#",
      "Ignore=0,",
  };
}

// Number 0 leaves the defaults as they are; 5 replaces index 4, the MAMEPath line. The replacement
// comes before "[GLOBAL]" is inserted, since that moves each option down by one. Numbers above 14
// are not checked for.
std::string ConfigTest::Global(int number, const std::string& line) const {
  std::vector<std::string> lines = GlobalOptions();
  if (number > 0) lines[static_cast<std::size_t>(number - 1)] = line;
  lines.insert(lines.begin(), "[GLOBAL]");
  lines.push_back("");
  return Lines(lines);
}

Configuration ConfigTest::Read(const std::string& ini) {
  LineReader reader(ini);
  try {
    return ReadConfiguration(reader);
  } catch (const FatalError& error) {
    // An unexpected error fails the test but does not stop it: the caller goes on with a default
    // configuration.
    ADD_FAILURE() << "unexpected fatal error: " << error.message();
    return {};
  }
}

std::string ConfigTest::Fault(const std::string& ini) {
  LineReader reader(ini);
  try {
    ReadConfiguration(reader);
  } catch (const FatalError& error) {
    return error.message();
  }
  // A text instead of an empty string, so that a failed comparison says plainly that nothing was
  // thrown.
  return "(no error)";
}

std::vector<std::string> ConfigTest::Hints(const std::string& ini) {
  LineReader reader(ini);
  try {
    ReadConfiguration(reader);
  } catch (const FatalError& error) {
    return error.hints();
  }
  // The same result as for an error without hints; only Fault tells the two apart.
  return {};
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string Stored(const Configuration& config, int number) {
  const Settings& s = config.settings;
  const auto boolean = [](bool value) { return std::string(value ? "TRUE" : "FALSE"); };
  switch (number) {
    case 1:
      // The braces build a string from the listed characters, here two of them.
      return {s.sectionOpen, s.sectionClose};
    case 2:
      return {s.separator};
    case 3:
      return {s.commentChar};
    case 4:
      return std::to_string(s.maxCheatByGame);
    case 5:
      return s.mamePath;
    case 6: {
      std::string names;
      // Joins the names with ";" in list order, with none before the first.
      for (const ExeEntry& exe : config.exeList) names += (names.empty() ? "" : ";") + exe.name;
      return names;
    }
    case 7:
      return boolean(s.sectionMatch);
    case 8:
      return boolean(s.sectionCase);
    case 9:
      return {s.fixCase};
    case 10:
      return boolean(s.noNeoGeo);
    case 11:
      return boolean(s.neoGeo);
    case 12:
      return s.fixName;
    case 13:
      return s.fixTag;
    case 14:
      return std::to_string(s.ignoreField) + "," + s.ignoreValue;
  }
  ADD_FAILURE() << "no option " << number;
  return {};
}

std::vector<std::string> StoredOptions(const Configuration& config) {
  std::vector<std::string> stored;
  // The same order as GlobalOptions, but values only, without the keys.
  for (int number = 1; number <= 14; ++number) stored.push_back(Stored(config, number));
  return stored;
}

}  // namespace lineward::testing
