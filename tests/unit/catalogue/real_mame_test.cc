// Builds the catalogue from the MAME installed on this machine, when there is
// one, and checks it against MAME's own listings read here independently.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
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

// The lines of MAME's listing for `option`, its heading dropped.
std::vector<std::string> Listing(const std::string& option, const std::string& home,
                                 const std::string& out) {
  const std::string command = "HOME='" + home + "' " + kMameDirectory + kMame + " " + option +
                              " > '" + out + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out);
  std::vector<std::string> lines;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RealMameTest, CatalogueMatchesTheInstalledMame) {
  if (!std::filesystem::exists(std::string(kMameDirectory) + kMame))
    GTEST_SKIP() << "no MAME installed at " << kMameDirectory << kMame;
  testing::ScopedTempDir home;
  testing::ScopedTempDir work;
  // MAME may look for its ini files under HOME; give it an empty one.
  const ScopedEnvironment home_variable("HOME", home.path());

  Settings settings;
  settings.mamePath = kMameDirectory;
  settings.sectionCase = true;
  settings.fixCase = 'M';
  // No LINEWARD_MAXGAMES: the catalogue takes every game.
  const CatalogueEnvironment environment{std::nullopt};
  Catalogue catalogue;
  std::string screen_text;
  Console screen(&screen_text, false);
  testing::ScreenProgress progress(screen);
  BuildCatalogue(catalogue, {{kMame}}, settings, progress, environment);

  // Distinct names as the catalogue takes them: whole, lower case; each
  // with its whole description.
  std::set<std::string> names;
  std::map<std::string, std::string> descriptions;
  std::string first_name;
  for (const std::string& line : Listing("-listfull", home.path(), work.File("full"))) {
    std::string name = line.substr(0, line.find(' '));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (first_name.empty()) first_name = name;
    names.insert(name);
    const std::size_t quote = line.find('"');
    descriptions.emplace(name, line.substr(quote + 1, line.size() - quote - 2));
  }
  ASSERT_GT(names.size(), 1000u);
  EXPECT_EQ(catalogue.size(), names.size());
  EXPECT_EQ(screen_text, "Retrieving MAME's informations : Found " + std::to_string(names.size()) +
                             " games.\nRetrieving clones informations : Done.\n\n");
  std::string catalogue_first;
  catalogue.ForEach([&](const GameEntry& entry) {
    if (catalogue_first.empty()) catalogue_first = entry.name;
  });
  EXPECT_EQ(catalogue_first, first_name);
  EXPECT_EQ(catalogue.GameDescription("pacman"), "Pac-Man (Midway)");
  EXPECT_EQ(catalogue.GameDescription("mslug"), "Metal Slug - Super Vehicle-001");
  EXPECT_EQ(catalogue.GameDescription("galaga"), "Galaga (Namco rev. B)");
  // Names past 8 characters and descriptions past 60, whole.
  EXPECT_EQ(catalogue.GameDescription("64streetj"), descriptions["64streetj"]);
  EXPECT_NE(catalogue.FindGame("64street"), catalogue.FindGame("64streetj"));
  std::size_t long_names = 0, long_descriptions = 0;
  for (const auto& [name, description] : descriptions) {
    long_names += name.size() > 8;
    long_descriptions += description.size() > 60;
    const GameEntry* game = catalogue.FindGame(name);
    ASSERT_NE(game, nullptr) << name;
    EXPECT_EQ(game->description, description) << name;
  }
  EXPECT_GT(long_names, 1000u);
  EXPECT_GT(long_descriptions, 1000u);

  // The parent that each clone's last "-listclones" line gives it.
  std::map<std::string, std::string> last_parent;
  for (const std::string& line : Listing("-listclones", home.path(), work.File("clones"))) {
    std::istringstream words(line);
    std::string clone, parent;
    words >> clone >> parent;
    last_parent[clone] = parent;
  }
  EXPECT_EQ(last_parent["pacman"], "puckman");
  // Current MAME releases no longer list the Neo Geo games as clones of
  // "neogeo"; then only a listing that says so would flag a game.
  const bool any_neo_geo = std::any_of(last_parent.begin(), last_parent.end(),
                                       [](const auto& clone) { return clone.second == "neogeo"; });
  catalogue.ForEach([&](const GameEntry& entry) {
    SCOPED_TRACE(entry.name);
    const auto found = last_parent.find(std::string(entry.name));
    if (found == last_parent.end()) {
      EXPECT_FALSE(entry.isNeoGeo);
    } else if (found->second == "neogeo") {
      EXPECT_TRUE(entry.isNeoGeo);
    } else if (!any_neo_geo) {
      EXPECT_FALSE(entry.isNeoGeo);
    }
  });
}

}  // namespace
}  // namespace lineward
