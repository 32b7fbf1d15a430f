#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "support/test_support.h"

namespace lineward::testing {

// A good [PAR 1] section with all five lines.
inline const std::string kPar1 =
    "[PAR 1]\nName=Game\nType=STRING\nLen=8\nAlpha=TRUE\nOption=FALSE\n";

// Holds a temporary MAME directory with small files of every kind the
// executable test meets, and reads configuration texts from memory.
//
//   mame                 a "#!" script
//   mame.exe             starts with "MZ"
//   elfmame              starts with 0x7F "ELF"
//   averylongexecutable  a "#!" script with a 19-character name
//   zm                   starts with "ZM"
//   onebyte              the single byte "M"
//   empty                no bytes at all
//   sub/                 a directory
class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest();

  // The MAME directory.
  const std::string& mame_dir() const { return dir_.path(); }

  // The fourteen lines of a good [GLOBAL] section, in order.
  std::vector<std::string> GlobalOptions() const;

  // "[GLOBAL]", the good options with option `number` (1 to 14) replaced by
  // `line` (0: none replaced), and the closing empty line.
  std::string Global(int number = 0, const std::string& line = "") const;

  // Reads `ini` from memory; a FatalError fails the test.
  Configuration Read(const std::string& ini);

  // The message of the FatalError that reading `ini` throws, or
  // "(no error)".
  std::string Fault(const std::string& ini);
  // The hints of that FatalError (none without one).
  std::vector<std::string> Hints(const std::string& ini);

  ScopedTempDir dir_;
};

// `lines` joined, each followed by "\n".
std::string Lines(const std::vector<std::string>& lines);

// What [GLOBAL] option `number` (1 to 14) left in `config`, as text: the
// characters (both marks for SectionMark), the number, the path, the
// executables joined by ";", "TRUE" or "FALSE", the names, or field "," value
// for Ignore.
std::string Stored(const Configuration& config, int number);

// Stored for each of the fourteen options, in order.
std::vector<std::string> StoredOptions(const Configuration& config);

}  // namespace lineward::testing
