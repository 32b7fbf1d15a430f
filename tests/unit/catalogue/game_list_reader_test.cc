// The readers of game list files, each input fed whole and in pieces of
// every small size, so that every seam falls inside every token.
#include "catalogue/game_list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

// The sizes put their seams at different places of the same input: pieces of 5 end after bytes 5,
// 10 and 15, pieces of 8 after bytes 8, 16 and 24. Size 1 separates all the bytes.
constexpr std::size_t kPieceSizes[] = {1, 2, 3, 5, 8, 13, 64, 4096};

// The games read from `bytes` fed in pieces of `piece` bytes, as
// "name|description|cloneof|romof", or the fault as "line N: reason".
std::vector<std::string> Read(GameListFormat format, const std::string& bytes, std::size_t piece) {
  // Games handed on before a fault stay in the list and the fault comes last, which is why the
  // fault tests look at the last element.
  std::vector<std::string> games;
  // The fields are copied into one string within the callback, so nothing refers to `game` once it
  // has returned.
  const auto reader = MakeGameListReader(format, [&](const ListedGame& game) {
    games.push_back(std::string(game.name) + "|" + std::string(game.description) + "|" +
                    std::string(game.cloneof) + "|" + std::string(game.romof));
  });
  try {
    // `piece` must not be 0, or the loop would not advance. The last piece is cut to what is left,
    // and empty input goes straight to Finish.
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      reader->Feed(std::string_view(bytes).substr(at, piece));
    // A file that is cut short shows only here, since during Feed more bytes could still follow.
    reader->Finish();
  } catch (const GameListFault& fault) {
    games.push_back("line " + std::to_string(fault.line()) + ": " + fault.what());
  }
  return games;
}

// What `bytes` gives, the same whatever the pieces.
std::vector<std::string> ReadAll(GameListFormat format, const std::string& bytes) {
  // One more than the size gives a single piece, and a step above 0 even for empty input.
  const std::vector<std::string> whole = Read(format, bytes, bytes.size() + 1);
  for (const std::size_t piece : kPieceSizes) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    // Compares the games and the fault with its line number, so a seam may not shift the line
    // count either. A size that differs is reported and the others are still tried.
    EXPECT_EQ(Read(format, bytes, piece), whole);
  }
  return whole;
}

std::vector<std::string> Xml(const std::string& bytes) {
  return ReadAll(GameListFormat::kXml, bytes);
}
std::vector<std::string> ClrMamePro(const std::string& bytes) {
  return ReadAll(GameListFormat::kClrMamePro, bytes);
}

using Games = std::vector<std::string>;

TEST(XmlGameListReaderTest, LogiqxDatafile) {
  // The name and description in the header belong to no game, and the name of a rom does not
  // replace that of the game around it. pacman keeps its first description, and nodesc, closed
  // within its own tag, is still handed on with empty fields.
  EXPECT_EQ(Xml("<?xml version=\"1.0\"?>\n"
                "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
                "<datafile>\n"
                "\t<header>\n\t\t<name>mame2000</name>\n"
                "\t\t<description>MAME 0.37b5</description>\n\t</header>\n"
                "\t<game name=\"neogeo\" isbios=\"yes\">\n"
                "\t\t<description>Neo-Geo</description>\n"
                "\t\t<rom name=\"sp-s2.sp1\" size=\"131072\" crc=\"9036d879\"/>\n"
                "\t</game>\n"
                "\t<game name=\"mslug\" romof=\"neogeo\">\n"
                "\t\t<description>Metal Slug - Super Vehicle-001</description>\n"
                "\t\t<year>1996</year>\n"
                "\t</game>\n"
                "\t<game name=\"puckman\">\n\t\t<description>PuckMan (Japan set 1)</description>\n"
                "\t</game>\n"
                "\t<game name=\"pacman\" cloneof=\"puckman\" romof=\"puckman\">\n"
                "\t\t<description>Pac-Man (Midway)</description>\n"
                "\t\t<description>a second one is not the game's</description>\n"
                "\t</game>\n"
                "\t<game name=\"nodesc\"/>\n"
                "</datafile>\n"),
            (Games{"neogeo|Neo-Geo||", "mslug|Metal Slug - Super Vehicle-001||neogeo",
                   "puckman|PuckMan (Japan set 1)||", "pacman|Pac-Man (Midway)|puckman|puckman",
                   "nodesc|||"}));
}

TEST(XmlGameListReaderTest, ListXmlWithMachinesAndWithGames) {
  // The declarations inside the DOCTYPE must be passed over. The device_ref within 005 gives no
  // game, but the machine z80 does, although it is marked as a device that cannot run.
  const std::string machines =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE mame [\n<!ELEMENT mame (machine+)>\n"
      "\t<!ATTLIST machine name CDATA #REQUIRED>\n]>\n\n"
      "<mame build=\"0.251 (unknown)\" debug=\"no\" mameconfig=\"10\">\n"
      "\t<machine name=\"005\" sourcefile=\"sega/segag80r.cpp\" sampleof=\"005\">\n"
      "\t\t<description>005</description>\n"
      "\t\t<device_ref name=\"z80\"/>\n"
      "\t</machine>\n"
      "\t<machine name=\"z80\" sourcefile=\"src/devices/cpu/z80/z80.cpp\" isdevice=\"yes\" "
      "runnable=\"no\">\n"
      "\t\t<description>Zilog Z80</description>\n"
      "\t</machine>\n"
      "</mame>\n";
  EXPECT_EQ(Xml(machines), (Games{"005|005||", "z80|Zilog Z80||"}));
  // Below the same <mame> root the elements may also be called game, and here both kinds of parent
  // are given.
  EXPECT_EQ(
      Xml("<?xml version=\"1.0\"?>\n<mame build=\"0.78 (Dec 30 2003)\">\n"
          "\t<game name=\"kof97a\" sourcefile=\"neogeo.c\" cloneof=\"kof97\" romof=\"kof97\">\n"
          "\t\t<description>The King of Fighters '97 (set 2)</description>\n"
          "\t</game>\n</mame>\n"),
      (Games{"kof97a|The King of Fighters '97 (set 2)|kof97|kof97"}));
}

TEST(XmlGameListReaderTest, TextsAreDecoded) {
  // &#233; and &#xE9; are the same character in decimal and hexadecimal, and both come out as the
  // UTF-8 bytes C3 A9. A CDATA section and the text after it join into one description. Line ends
  // written as references are kept, not trimmed.
  EXPECT_EQ(
      Xml("<datafile>"
          "<game name=\"a&amp;b\"><description>Tom &amp; Jerry &lt;1&gt; &quot;x&quot; "
          "&apos;y&apos; &#233;&#xE9; &#x41;</description></game>"
          "<game name=\"cdata\"><description><![CDATA[Ghosts & <Goblins>]]> (US)</description>"
          "</game>"
          "<game name=\"utf8\"><description>Pok\xC3\xA9mon \xE6\x97\xA5\xE6\x9C\xAC"
          "</description></game>"
          "<game name=\"entity\"><description>&#10;two&#13;lines</description></game>"
          "</datafile>"),
      (Games{"a&b|Tom & Jerry <1> \"x\" 'y' \xC3\xA9\xC3\xA9 A||",
             "cdata|Ghosts & <Goblins> (US)||", "utf8|Pok\xC3\xA9mon \xE6\x97\xA5\xE6\x9C\xAC||",
             "entity|\ntwo\rlines||"}));
}

// An entity that an external DTD could declare, but that is never read,
// stays as written rather than vanish.
TEST(XmlGameListReaderTest, AnEntityOfAnUnreadDtdStaysAsWritten) {
  // The DOCTYPE makes the difference: the DTD it names might declare nbsp, so its use is no error.
  // Without one the same entity is a fault, as in FaultsGiveTheLineAndWhy.
  EXPECT_EQ(
      Xml("<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management "
          "Datafile//EN\" \"http://www.logiqx.com/Dats/datafile.dtd\">\n"
          "<datafile><game name=\"a\"><description>A&nbsp;B</description></game></datafile>"),
      (Games{"a|A&nbsp;B||"}));
}

// The two faults of real game lists that are read through.
TEST(XmlGameListReaderTest, FaultsOfRealListsAreReadThrough) {
  // Opens one game up to the text of its description, and `end` closes it again, so most cases add
  // only the text that matters.
  const std::string game = "<datafile><game name=\"joe\"><description>";
  const std::string end = "</description></game></datafile>";
  struct Case {
    const char* note;
    std::string bytes;
    Games games;
  };
  // An & counts as a reference only with a name or a number and a closing semicolon: &#12a; breaks
  // off at the a and stays as written. In "&amp;&" the first is decoded and the second kept.
  // Inside CDATA even &amp; stays as it is. An opening of CDATA within a comment must not count,
  // or the bare & after the comment would be taken for CDATA text and break the parse.
  const std::vector<Case> cases = {
      {"blank lines before the declaration",
       "\r\n\r\n  \n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + game + "Joe" + end,
       {"joe|Joe||"}},
      {"a byte order mark after blank lines",
       "\n\xEF\xBB\xBF<?xml version=\"1.0\"?>" + game + end,
       {"joe|||"}},
      {"a bare & between blanks", game + "Joe & Mac Returns" + end, {"joe|Joe & Mac Returns||"}},
      {"a bare & before a word", game + "Joe &Mac" + end, {"joe|Joe &Mac||"}},
      {"a bare & at the end of a text", game + "Joe &" + end, {"joe|Joe &||"}},
      {"a bare & in an attribute", "<datafile><game name=\"a&b\"/></datafile>", {"a&b|||"}},
      {"&; and &#; and &#x; are bare",
       game + "&; &#; &#x; &#12a;" + end,
       {"joe|&; &#; &#x; &#12a;||"}},
      {"an & after a reference", game + "&amp;&" + end, {"joe|&&||"}},
      {"a long name without ;",
       game + "&" + std::string(100, 'a') + end,
       {"joe|&" + std::string(100, 'a') + "||"}},
      {"an & in CDATA stays one", game + "<![CDATA[a & b &amp;]]>" + end, {"joe|a & b &amp;||"}},
      {"an & in a comment", game + "<!-- R & D -->x & y" + end, {"joe|x & y||"}},
      {"a CDATA look-alike in a comment", game + "<!-- <![CDATA[ -->x & y" + end, {"joe|x & y||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // In pieces of one byte an & arrives without what follows it, so whether it is bare has to be
    // decided across calls of Feed.
    EXPECT_EQ(Xml(c.bytes), c.games);
  }
}

TEST(XmlGameListReaderTest, FaultsGiveTheLineAndWhy) {
  struct Case {
    const char* note;
    std::string bytes;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"a mismatched tag", "<datafile>\n<game name=\"a\">\n<description>A</desc>\n</game>\n",
       "line 3: mismatched tag"},
      {"the line counts the blank lines dropped", "\n\n<datafile>\n<game name=\"a\"></gam>\n",
       "line 4: mismatched tag"},
      {"cut inside a game", "<datafile>\n<game name=\"a\"><description>A</description>\n",
       "line 3: no element found (the file ends before </datafile>)"},
      {"cut inside a tag", "<datafile>\n<game name=\"a", "line 2: unclosed token"},
      {"an undeclared entity", "<datafile><game name=\"a\">&nbsp;</game></datafile>",
       "line 1: undefined entity"},
      {"junk after the root", "<datafile/>\ngame", "line 2: junk after document element"},
      {"another root", "<?xml version=\"1.0\"?>\n<html><game name=\"a\"/></html>",
       "line 2: the root element is <html>, not <datafile> or <mame>"},
      {"nothing but blanks", "\n\n", "line 3: no element found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const Games games = Xml(c.bytes);
    ASSERT_FALSE(games.empty());
    // Only the last entry is compared, as whole games before the fault may come ahead of it.
    EXPECT_EQ(games.back(), c.fault);
  }
}

TEST(XmlGameListReaderTest, GamesBeforeAFaultAreHandedOn) {
  // a is complete when the fault comes and is handed on. b is still open when </mame> arrives, so
  // it is not.
  EXPECT_EQ(Xml("<mame><machine name=\"a\"/><machine name=\"b\"></mame>"),
            (Games{"a|||", "line 1: mismatched tag"}));
}

TEST(ClrMameProReaderTest, GamesMachinesAndResources) {
  // The blocks resource, game and machine give games; clrmamepro and emulator do not, although
  // they have names too. The name within a nested rom block is not the game's. Values may stand
  // with or without quotes, and the last block shows that parentheses need no blanks around them
  // and the file no final line end.
  EXPECT_EQ(ClrMamePro("clrmamepro (\n"
                       "\tname \"MAME\"\n"
                       "\tdescription \"MAME 0.78\"\n"
                       ")\n\n"
                       "resource (\n\tname neogeo\n\tdescription \"Neo-Geo\"\n"
                       "\trom ( name sp-s2.sp1 size 131072 crc 9036d879 )\n)\n\n"
                       "game (\n"
                       "\tname mslug\n"
                       "\tdescription \"Metal Slug - Super Vehicle-001\"\n"
                       "\tyear 1996\n"
                       "\tromof neogeo\n"
                       "\trom ( name 201-p1.bin size 2097152 crc 08d8daa5 )\n"
                       ")\n\n"
                       "game (\n"
                       "\tname pacman\n"
                       "\tdescription \"Pac-Man (Midway)\"\n"
                       "\tdescription \"not the first\"\n"
                       "\tcloneof puckman\n"
                       "\tromof puckman\n"
                       ")\n"
                       "machine ( name \"z80\" description Z80 )\n"
                       "emulator ( name \"not a game\" )\n"
                       "game(name nodesc)"),
            (Games{"neogeo|Neo-Geo||", "mslug|Metal Slug - Super Vehicle-001||neogeo",
                   "pacman|Pac-Man (Midway)|puckman|puckman", "z80|Z80||", "nodesc|||"}));
}

TEST(ClrMameProReaderTest, QuotedStrings) {
  // In the input a backslash escapes a quote or another backslash; before an n it stays, so \n
  // comes out as two characters. Parentheses within quotes open and close nothing. In e the
  // closing parenthesis follows `description` directly, which leaves the description empty instead
  // of taking the parenthesis as its value.
  EXPECT_EQ(
      ClrMamePro("game (\n name \"a b\"\n description \"Say \\\"Hi\\\" \\\\ \\n (x)\"\n)\n"
                 "game ( name c description \"\" cloneof \"a b\" )\n"
                 "game ( name d description \"Joe & Mac ( ) \xC3\xA9\" )\r\n"
                 "game ( name e description )\n"),
      (Games{"a b|Say \"Hi\" \\ \\n (x)||", "c||a b|", "d|Joe & Mac ( ) \xC3\xA9||", "e|||"}));
}

TEST(ClrMameProReaderTest, CtrlZEndsTheFile) {
  // The text after the mark would open a block that is not closed, which is a fault anywhere else.
  // None is reported, so nothing after the mark is read.
  EXPECT_EQ(ClrMamePro("game ( name a )\n\x1A garbage ("), (Games{"a|||"}));
}

TEST(ClrMameProReaderTest, FaultsGiveTheLineAndWhy) {
  struct Case {
    const char* note;
    std::string bytes;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"cut inside a game", "clrmamepro ( name x )\ngame (\n name a\n rom ( name b",
       "line 4: the file ends inside the block \"game\" that begins on line 2"},
      {"cut inside a string", "game (\n name a\n description \"Pac",
       "line 3: the file ends inside a quoted string that begins on line 3"},
      {"a string not closed on its line", "game (\n description \"Pac\n name a )",
       "line 2: a quoted string that begins on line 2 is not closed on its line"},
      {"a string cut by a carriage return", "game (\n description \"Pac\r name a )",
       "line 2: a quoted string that begins on line 2 is not closed on its line"},
      {"a block without (", "game\n name a )", "line 2: \"game\" is not followed by \"(\""},
      {"cut after a block's name", "game ( name a )\ngame",
       "line 2: the file ends after \"game\", before its \"(\""},
      {"a ) too many", "game ( name a ) )", "line 1: a \")\" closes no block"},
      {"a string outside a block", "\"game\" ( name a )",
       "line 1: a block must begin with its name, such as \"game (\""},
      {"a ( without a name", "game ( ( name a ) )",
       "line 1: a \"(\" in the block \"game\" has no name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const Games games = ClrMamePro(c.bytes);
    ASSERT_FALSE(games.empty());
    // Games completed before the fault come first, such as a in the case of one parenthesis too
    // many, so only the last entry is compared.
    EXPECT_EQ(games.back(), c.fault);
  }
}

}  // namespace
}  // namespace lineward
