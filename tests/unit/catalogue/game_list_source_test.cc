#include "catalogue/game_list_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/listing_reader.h"
#include "support/test_support.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

const std::string kFixtures = std::string(LINEWARD_SOURCE_DIR) + "/tests/fixtures/game-lists/";

// The (name, description, isNeoGeo) triples held, in catalogue order.
std::vector<std::string> Games(const Catalogue& catalogue) {
  std::vector<std::string> games;
  catalogue.ForEach([&](const GameEntry& entry) {
    games.push_back(std::string(entry.name) + "|" + std::string(entry.description) +
                    (entry.isNeoGeo ? "|neogeo" : ""));
  });
  return games;
}

class GameListSourceTest : public ::testing::Test {
 protected:
  GameListSourceTest() {
    settings_.sectionCase = true;
    settings_.fixCase = 'M';
  }

  // The catalogue from the game list file `path`, both passes.
  std::vector<std::string> FromFile(const std::string& path) {
    Catalogue catalogue;
    CatalogueSink sink(catalogue, settings_, SIZE_MAX);
    GameListSource source(path);
    source.ReadGames(sink);
    source.ReadClones(sink);
    return Games(catalogue);
  }

  // The catalogue from the listings `listfull` and `listclones`.
  std::vector<std::string> FromListings(const std::string& listfull,
                                        const std::string& listclones) {
    Catalogue catalogue;
    ReadListFull(listfull, catalogue, settings_, SIZE_MAX);
    ReadListClones(listclones, catalogue);
    return Games(catalogue);
  }

  // The hint of the FatalError that reading `bytes` as a game list gives.
  std::string Fault(const std::string& name, const std::string& bytes) {
    testing::WriteFile(dir_.File(name), bytes);
    try {
      FromFile(dir_.File(name));
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), "Could not execute MAME.");
      return error.hints().empty() ? "" : error.hints()[0];
    }
    return "(no error)";
  }

  Settings settings_;
  testing::ScopedTempDir dir_;
};

// The same nine games in every format give the catalogue that their
// listings give: names, descriptions (entities, CDATA, UTF-8, none), order,
// Neo Geo flags (the game of romof "neogeo" and its clone), a BIOS and a
// device as games.
TEST_F(GameListSourceTest, EveryFormatGivesTheCatalogueOfTheListings) {
  const std::vector<std::string> listed =
      FromListings(testing::ReadFile(kFixtures + "listfull.txt"),
                   testing::ReadFile(kFixtures + "listclones.txt"));
  ASSERT_EQ(listed, (std::vector<std::string>{
                        "neogeo|Neo-Geo",
                        "kof97|The King of Fighters '97 (NGM-2320)|neogeo",
                        "kof97h|The King of Fighters '97 (NGH-2320)|neogeo",
                        "puckman|PuckMan (Japan set 1)",
                        "pacman|Pac-Man (Midway)",
                        "joemacr|Joe & Mac Returns",
                        "pokemon|Pok\xC3\xA9mon <Card> Battle",
                        "nodesc|",
                        "z80|Zilog Z80",
                    }));
  for (const char* file :
       {"logiqx.xml", "listxml-machine.xml", "listxml-game.xml", "clrmamepro.dat"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(FromFile(kFixtures + file), listed);
  }
}

// The catalogue's rules for what MAME lists hold for a file's games too:
// names lower-cased, the first game of a name kept, the case rule.
TEST_F(GameListSourceTest, NamesAndDescriptionsTakeTheCatalogueRules) {
  settings_.sectionCase = false;
  testing::WriteFile(dir_.File("list.xml"),
                     "<datafile>"
                     "<game name=\"LongName9\"><description>" +
                         std::string(70, 'd') +
                         "</description></game>"
                         "<game name=\"longname9\"><description>the same name</description></game>"
                         "<game name=\"longnamexy\"><description>another name</description></game>"
                         "<game name=\"lines\"><description>one&#10;two&#13;three</description>"
                         "</game></datafile>");
  EXPECT_EQ(FromFile(dir_.File("list.xml")),
            (std::vector<std::string>{"longname9|" + std::string(70, 'D'),
                                      "longnamexy|ANOTHER NAME", "lines|ONE TWO THREE"}));
  // A Ctrl-Z inside a quoted string would end the corrected file for
  // whoever reads it next.
  testing::WriteFile(dir_.File("list.dat"), "game ( name z description \"a\x1A\" )\n");
  EXPECT_EQ(FromFile(dir_.File("list.dat")), (std::vector<std::string>{"z|A "}));
}

// Lists in name order put clones before their parents; each clone still
// takes its parent's flag. (A -listclones listing in that order does not.)
TEST_F(GameListSourceTest, ACloneBeforeItsNeoGeoParentIsANeoGeoGame) {
  testing::WriteFile(dir_.File("list.dat"),
                     "game ( name ct2k3sp description \"Crouching Tiger\" cloneof kof2001 )\n"
                     "game ( name kof2001 description \"KOF 2001\" romof neogeo )\n"
                     "game ( name kof2001h description \"KOF 2001 (NGH)\" cloneof kof2001 )\n"
                     "game ( name pacman description \"Pac-Man\" cloneof puckman )\n"
                     "game ( name puckman description \"PuckMan\" )\n");
  EXPECT_EQ(FromFile(dir_.File("list.dat")),
            (std::vector<std::string>{"ct2k3sp|Crouching Tiger|neogeo", "kof2001|KOF 2001|neogeo",
                                      "kof2001h|KOF 2001 (NGH)|neogeo", "pacman|Pac-Man",
                                      "puckman|PuckMan"}));
}

TEST_F(GameListSourceTest, FaultsEndTheRunWithTheFileTheLineAndWhy) {
  const std::string cut = testing::ReadFile(kFixtures + "listxml-machine.xml").substr(0, 1500);
  struct Case {
    const char* name;
    std::string bytes;
    std::string hint;  // after the file's path
  };
  for (const Case& c : std::vector<Case>{
           {"cut.xml", cut, ", line 36: no element found (the file ends before </mame>)"},
           {"bad.xml", "<?xml version=\"1.0\"?>\n<datafile>\n<game name=\"a\">\n</datafile>\n",
            ", line 4: mismatched tag"},
           {"cut.dat", "game (\n name a\n",
            ", line 3: the file ends inside the block \"game\" "
            "that begins on line 1"},
           {"empty.dat", "", ": it holds no game list (it is empty or blank)"},
           {"text.xml", "Name: Description:\n",
            ": it is neither an XML game list nor a ClrMamePro DAT (it begins with neither \"<\" "
            "nor a block such as \"game (\")"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fault(c.name, c.bytes), "the game list " + dir_.File(c.name) + c.hint);
  }
  try {
    FromFile(dir_.File("missing.xml"));
    ADD_FAILURE() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.hints(), (std::vector<std::string>{"the game list " + dir_.File("missing.xml") +
                                                       ": cannot be opened: No such file or "
                                                       "directory"}));
  }
}

// A list of no game adds nothing; the catalogue phase then says so.
TEST_F(GameListSourceTest, AWellFormedListWithoutGames) {
  testing::WriteFile(dir_.File("none.xml"), "<datafile><header/></datafile>");
  EXPECT_TRUE(FromFile(dir_.File("none.xml")).empty());
}

}  // namespace
}  // namespace lineward
