/*
 * Checks which configuration files are looked for, which of them is taken, and what is reported
 * when none exists. The first test touches no files: it compares the list from
 * ConfigurationFileNames with the names expected for made-up places. The other two work in a
 * temporary directory and go through Find, which turns a FatalError into text so that a path and a
 * failure can be compared alike. The values of LINEWARD_INI, XDG_CONFIG_HOME and HOME are passed
 * in a ConfigurationPlaces rather than set in the environment.
 */
#include "config/configuration_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

// An unset variable, as distinct from one that is set but empty. The rows below need both, because
// the two must lead to the same names.
constexpr std::nullopt_t kUnset = std::nullopt;
// A std::string, so that it can stand in the lists of names and be joined with "+" in the expected
// hints.
const std::string kEtc(kSystemConfigurationFile);

// A row's places are the program's path, LINEWARD_INI, XDG_CONFIG_HOME and HOME, in that order.
// With "/opt/bin/lineward", unset, "/x" and "/home/u", two names come from the program, then
// /x/lineward/lineward.ini, then the system's file; HOME is not used, since XDG_CONFIG_HOME is
// absolute. An empty program path yields no names beside the program.
TEST(ConfigurationSearchTest, NamesInTheirOrder) {
  const struct {
    const char* note;
    ConfigurationPlaces places;
    std::vector<std::string> names;
  } cases[] = {
      {"LINEWARD_INI alone when set and not empty",
       {"/opt/bin/lineward", "/my/lw.conf", "/x", "/home/u"},
       {"/my/lw.conf"}},
      {"LINEWARD_INI may be relative", {"", "relative.ini", kUnset, kUnset}, {"relative.ini"}},
      {"empty LINEWARD_INI counts as unset",
       {"/opt/bin/lineward", "", "/x", "/home/u"},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", "/x/lineward/lineward.ini", kEtc}},
      {"XDG_CONFIG_HOME before the system's file",
       {"/opt/bin/lineward", kUnset, "/x", "/home/u"},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", "/x/lineward/lineward.ini", kEtc}},
      {"XDG_CONFIG_HOME with a final slash",
       {"/opt/bin/lineward", kUnset, "/x/", kUnset},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", "/x/lineward/lineward.ini", kEtc}},
      {"XDG_CONFIG_HOME unset: HOME/.config",
       {"/opt/bin/lineward", kUnset, kUnset, "/home/u"},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", "/home/u/.config/lineward/lineward.ini",
        kEtc}},
      {"XDG_CONFIG_HOME empty: HOME/.config",
       {"/opt/bin/lineward", kUnset, "", "/home/u"},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", "/home/u/.config/lineward/lineward.ini",
        kEtc}},
      {"XDG_CONFIG_HOME relative: HOME/.config",
       {"/opt/bin/lineward", kUnset, "conf", "/home/u"},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", "/home/u/.config/lineward/lineward.ini",
        kEtc}},
      {"HOME unset, empty or relative: no user file",
       {"/opt/bin/lineward", kUnset, "conf", "u"},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", kEtc}},
      {"the extension is dropped",
       {"/opt/bin/lineward.exe", kUnset, kUnset, kUnset},
       {"/opt/bin/lineward.ini", "/opt/bin/lineward.INI", kEtc}},
      {"only the last extension",
       {"/opt/lw.exe.bin", kUnset, kUnset, kUnset},
       {"/opt/lw.exe.ini", "/opt/lw.exe.INI", kEtc}},
      {"a point in the directory is no extension",
       {"/opt/x.d/prog", kUnset, kUnset, kUnset},
       {"/opt/x.d/prog.ini", "/opt/x.d/prog.INI", kEtc}},
      {"a leading point starts the name",
       {"/opt/.hidden", kUnset, kUnset, kUnset},
       {"/opt/.hidden.ini", "/opt/.hidden.INI", kEtc}},
      {"the system could not tell the program's path",
       {"", kUnset, kUnset, "/home/u"},
       {"/home/u/.config/lineward/lineward.ini", kEtc}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // Whole lists are compared, so a name too many, a missing one or a changed order fails the
    // row.
    EXPECT_EQ(ConfigurationFileNames(c.places), c.names);
  }
}

// What FindConfigurationFile gives, or the FatalError's message and hints.
std::string Find(const ConfigurationPlaces& places, std::vector<std::string>* hints = nullptr) {
  try {
    return FindConfigurationFile(places);
  } catch (const FatalError& error) {
    // The vector is replaced as a whole, and only on failure. A caller may therefore pass the same
    // vector twice without mixing the hints of two searches.
    if (hints != nullptr) *hints = error.hints();
    // The paths expected in these tests begin with the temporary directory, so the prefix keeps a
    // failure from being taken for a found file.
    return "error: " + error.message();
  }
}

// The first name that exists wins, whatever it is: a directory, a file of
// mode 000 or a link that leads nowhere is not passed over for the next
// name, so that reading it fails instead of another file being read.
TEST(ConfigurationSearchTest, FirstNameThatExistsWins) {
  testing::ScopedTempDir dir;
  const std::string d = dir.path();
  const std::string bin = d + "/bin", xdg = d + "/xdg", home = d + "/home";
  // mkdir makes one level at a time, so a parent has to stand before its children in this list.
  for (const std::string& folder :
       {bin, xdg, xdg + "/lineward", home, home + "/.config", home + "/.config/lineward"})
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // The program itself is not created: its path serves to form the two names beside it.
  const std::string exe = bin + "/lineward";
  const std::string lower = bin + "/lineward.ini", upper = bin + "/lineward.INI";
  const std::string in_xdg = xdg + "/lineward/lineward.ini";
  const std::string in_home = home + "/.config/lineward/lineward.ini";
  enum class Kind { kFile, kDirectory, kUnreadable, kDanglingLink };
  // One search: the files that exist for it, the value of XDG_CONFIG_HOME, and the path that must
  // win. LINEWARD_INI stays unset and HOME is the same for each row.
  struct Row {
    const char* note;
    std::vector<std::pair<std::string, Kind>> files;  // made before the search
    std::optional<std::string> xdg_config_home;
    std::string expected;
  };
  const Kind file = Kind::kFile;
  const Row rows[] = {
      {"beside the program first",
       {{lower, file}, {upper, file}, {in_xdg, file}, {in_home, file}},
       xdg,
       lower},
      {"then the upper-case name", {{upper, file}, {in_xdg, file}, {in_home, file}}, xdg, upper},
      {"then XDG_CONFIG_HOME", {{in_xdg, file}, {in_home, file}}, xdg, in_xdg},
      {"XDG_CONFIG_HOME unset: HOME's .config", {{in_xdg, file}, {in_home, file}}, kUnset, in_home},
      {"a directory named .ini is not skipped",
       {{lower, Kind::kDirectory}, {upper, file}},
       kUnset,
       lower},
      {"an unreadable .ini is not skipped",
       {{lower, Kind::kUnreadable}, {upper, file}},
       kUnset,
       lower},
      {"a link that leads nowhere is not skipped",
       {{lower, Kind::kDanglingLink}, {upper, file}},
       kUnset,
       lower},
  };
  // A row makes its files, searches and removes them again, so that the next row starts with the
  // bare folders.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.note);
    for (const auto& [name, kind] : row.files) {
      switch (kind) {
        case Kind::kFile:
          testing::WriteFile(name, "");
          break;
        case Kind::kDirectory:
          ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
          break;
        case Kind::kUnreadable:
          testing::WriteFile(name, "");
          // Mode 000 does not hinder a check for existence. The row would fail if the search asked
          // for read permission and went on to the upper-case name.
          ASSERT_EQ(chmod(name.c_str(), 0), 0);
          break;
        case Kind::kDanglingLink:
          // The target is not created, so the link exists while following it fails with ENOENT. A
          // search that followed links would take the name for missing and return the .INI file
          // instead.
          ASSERT_EQ(symlink((d + "/nowhere").c_str(), name.c_str()), 0);
          break;
      }
    }
    // LINEWARD_INI has to be unset here, because a value would replace the whole list by that one
    // name.
    EXPECT_EQ(Find({exe, kUnset, row.xdg_config_home, home}), row.expected);
    // unlink removes files and links, including the link without a target, but refuses a
    // directory, which rmdir then takes. A leftover lower-case .ini would win in the next row, or
    // make its mkdir or symlink fail with EEXIST.
    for (const auto& [name, kind] : row.files)
      if (unlink(name.c_str()) != 0) rmdir(name.c_str());
  }
}

TEST(ConfigurationSearchTest, NoneFoundNamesEveryFileTried) {
  // The system's file is the last name tried and lies outside the temporary directory. If this
  // machine has one, the search succeeds and there is no error to look at.
  if (access(kEtc.c_str(), F_OK) == 0) GTEST_SKIP() << kEtc << " exists on this machine";
  testing::ScopedTempDir dir;
  const std::string exe = dir.File("lineward");
  std::vector<std::string> hints;
  // HOME is the temporary directory and XDG_CONFIG_HOME is unset, so the user's file would be
  // .config/lineward/lineward.ini below it. Neither that file nor its folders exist.
  EXPECT_EQ(Find({exe, kUnset, kUnset, dir.path()}, &hints), "error: Could not find INI file.");
  const std::string example(LINEWARD_DOCDIR "/lineward.ini");
  const std::string user = dir.File(".config/lineward/lineward.ini");
  // The hints give the four names in the order of the search, each with the system's reason, and
  // then the advice. The advice to copy the example points to the user's file, not to the one
  // beside the program or the system's.
  EXPECT_EQ(hints, (std::vector<std::string>{
                       exe + ".ini: No such file or directory",
                       exe + ".INI: No such file or directory",
                       user + ": No such file or directory",
                       kEtc + ": No such file or directory",
                       "an example configuration for an installed MAME is " + example,
                       "copy it to " + user + " and edit it",
                   }));

  // LINEWARD_INI names the one file looked for, and says so.
  EXPECT_EQ(Find({exe, dir.File("mine.ini"), kUnset, dir.path()}, &hints),
            "error: Could not find INI file.");
  // With LINEWARD_INI set, the names beside the program, the user's file and the advice to copy
  // are gone. The hint marks the path with the variable it came from.
  EXPECT_EQ(hints, (std::vector<std::string>{
                       dir.File("mine.ini") + " (LINEWARD_INI): No such file or directory",
                       "an example configuration for an installed MAME is " + example,
                   }));
}

}  // namespace
}  // namespace lineward
