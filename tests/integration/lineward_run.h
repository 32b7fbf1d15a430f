#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/test_support.h"

namespace lineward::testing {

// A directory tree for runs of the real executable: root/bin/lineward (a
// copy) with lineward.ini beside it (the end-to-end cases' base.ini with
// `ini_overrides` applied, "Key=value" lines), root/mame/ (the shared
// stand-in MAME), root/work/ and root/temp/, in a ScopedTempDir.
class RunTree {
 public:
  explicit RunTree(const std::string& ini_overrides = "");

  const std::string& root() const { return dir_.path(); }
  std::string bin() const { return dir_.File("bin"); }
  std::string mame() const { return dir_.File("mame"); }
  std::string work() const { return dir_.File("work"); }
  std::string temp() const { return dir_.File("temp"); }
  // Writes an executable stand-in MAME `name` into mame/.
  void AddMame(const std::string& name, const std::string& script) const;
  // The names in temp/, sorted.
  std::vector<std::string> TempFiles() const;

  // A run of bin/lineward with `args` after argv[0], the environment PATH,
  // LC_ALL, TEMP and HOME, work/ as the current directory, its standard
  // output and error captured, ten minutes before it is killed.
  ProgramOptions Lineward(const std::vector<std::string>& args = {"cheat.dat"}) const;
  // The same run with the peak resident memory of the lineward process
  // itself recorded (wait4's ru_maxrss would also count the test process
  // that forked it); PeakKb reads it once the run has ended.
  ProgramOptions LinewardMeasuringPeak() const;
  long PeakKb() const;
  // Lets another user reach the executable, read the configuration and
  // write in work/ and temp/.
  void ShareWithOtherUsers() const;

 private:
  ScopedTempDir dir_;
};

// A cheat database of one Pac-Man section of `count` correct cheat lines,
// about 40 bytes each.
std::string CheatFile(long count);

// The number of line ends (LF) in the file `path`, read in blocks.
long CountLines(const std::string& path);

}  // namespace lineward::testing
