// The catalogue from the installed MAME's own -listxml, saved to a file,
// against the catalogue from the MAME itself, when there is one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_builder.h"
#include "support/test_support.h"
#include "unit/catalogue/screen_progress.h"

namespace lineward {
namespace {

constexpr const char* kMameDirectory = "/usr/games/";
constexpr const char* kMame = "mame";

// Holds its own copies of the texts, so two catalogues can be compared position by position.
struct Entry {
  std::string name;
  std::string description;
  bool isNeoGeo;
};

// Keeps the order of ForEach, which the comparison by index below relies on.
std::vector<Entry> Entries(const Catalogue& catalogue) {
  std::vector<Entry> entries;
  catalogue.ForEach([&](const GameEntry& entry) {
    entries.push_back({std::string(entry.name), std::string(entry.description), entry.isNeoGeo});
  });
  return entries;
}

// Runs the installed MAME with `options`, its standard output into `out`.
void RunMame(const std::string& options, const std::string& home, const std::string& out) {
  // HOME is set for this one command only. The error output is dropped, so the listing holds
  // nothing but standard output.
  const std::string command = "HOME='" + home + "' " + kMameDirectory + kMame + " " + options +
                              " > '" + out + "' 2>/dev/null";
  // ASSERT_EQ returns from the function it stands in, which is why this helper returns void.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(RealMameGameListTest, ListXmlInAFileGivesTheCatalogueOfTheMame) {
  if (!std::filesystem::exists(std::string(kMameDirectory) + kMame))
    GTEST_SKIP() << "no MAME installed at " << kMameDirectory << kMame;
  testing::ScopedTempDir home;
  testing::ScopedTempDir lists;
  RunMame("-listxml", home.path(), lists.File("mame.xml"));
  RunMame("-listbrothers neogeo", home.path(), lists.File("brothers.txt"));
  // BuildCatalogue takes no home directory, so HOME of this process is changed around both builds
  // and put back afterwards. The null test is needed because a std::string must not be built from
  // a null pointer.
  const std::string old_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  ::setenv("HOME", home.path().c_str(), 1);

  Settings settings;
  settings.sectionCase = true;
  settings.fixCase = 'M';
  // The options differ: only then do the Neo Geo flags matter.
  settings.noNeoGeo = true;
  settings.neoGeo = false;
  const CatalogueEnvironment environment{std::nullopt};
  std::string screen_text;
  Console screen(&screen_text, false);

  Catalogue from_mame;
  settings.mamePath = kMameDirectory;
  testing::ScreenProgress progress(screen);
  BuildCatalogue(from_mame, {{kMame}}, settings, progress, environment);
  Catalogue from_file;
  // The slash is added because mamePath is given with one at its end, as in kMameDirectory.
  settings.mamePath = lists.path() + "/";
  BuildCatalogue(from_file, {{"mame.xml"}}, settings, progress, environment);
  ::setenv("HOME", old_home.c_str(), 1);
  // Not kept for inspection when the test fails: it is about 270 MB.
  std::filesystem::remove(lists.File("mame.xml"));

  const std::vector<Entry> mame = Entries(from_mame);
  const std::vector<Entry> file = Entries(from_file);
  ASSERT_GT(mame.size(), 1000u);
  // Must stop the test when it fails: the loops below use one index for both lists.
  ASSERT_EQ(file.size(), mame.size());
  std::size_t differences = 0;
  // Stops after ten differences, since one game too many near the start would shift every later
  // one.
  for (std::size_t i = 0; i < mame.size() && differences < 10; ++i) {
    if (file[i].name != mame[i].name || file[i].description != mame[i].description) {
      ++differences;
      ADD_FAILURE() << "game " << i << ": file " << file[i].name << " \"" << file[i].description
                    << "\", MAME " << mame[i].name << " \"" << mame[i].description << "\"";
    }
  }

  // The Neo Geo games as -listbrothers neogeo names them: a game whose
  // parent is "neogeo", and its clones.
  std::map<std::string, std::string> parent_of;
  std::ifstream brothers(lists.File("brothers.txt"));
  std::string line;
  // Drops the heading line.
  std::getline(brothers, line);
  while (std::getline(brothers, line)) {
    std::istringstream words(line);
    std::string source, name, parent;
    // A line with fewer than three words names no parent and is passed over.
    if (words >> source >> name >> parent) parent_of[name] = parent;
  }
  // Follows the parents upwards: a clone whose parent's parent is "neogeo" is found at the second
  // lookup. The limit of four lookups also ends a circle of parents.
  const auto is_neo_geo = [&](std::string name) {
    for (int step = 0; step < 4; ++step) {
      const auto found = parent_of.find(name);
      if (found == parent_of.end()) return false;
      if (found->second == "neogeo") return true;
      name = found->second;
    }
    return false;
  };
  std::size_t neo_geo_games = 0;
  for (std::size_t i = 0; i < file.size(); ++i) {
    SCOPED_TRACE(file[i].name);
    EXPECT_EQ(file[i].isNeoGeo, is_neo_geo(file[i].name));
    EXPECT_EQ(mame[i].isNeoGeo, file[i].isNeoGeo);
    neo_geo_games += file[i].isNeoGeo ? 1 : 0;
  }
  // Without this, the checks above would also pass if no game were flagged anywhere.
  EXPECT_GT(neo_geo_games, 100u);
  std::cout << file.size() << " games, " << neo_geo_games << " of them Neo Geo games\n";
}

}  // namespace
}  // namespace lineward
