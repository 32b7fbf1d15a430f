/*
 * Checks how a game list file is told from a program, first by its name and then by its content.
 * IsGameListName looks at the name alone, while SniffGameListFormat takes the start of the text
 * and gives a format or a reason. The last test puts both to work through ParseExeList on real
 * files, where the sniffer's reason comes back as a hint of the FatalError.
 */
#include "config/game_list_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/exe_list.h"
#include "support/test_support.h"
#include "util/fatal_error.h"

namespace lineward {
namespace {

// The last extension decides, in any case: "list.xml.bak" is no list, and neither is "xml", which
// has no point. A bare ".xml" does count.
TEST(GameListFormatTest, NamesThatAreReadInsteadOfRun) {
  for (const char* name : {"mame2003-plus.xml", "MAME2000.XML", "clrmame.dat", "list.DaT", ".xml"})
    EXPECT_TRUE(IsGameListName(name)) << name;
  for (const char* name : {"mame", "mame.exe", "xml", "list.xml.bak", "list.xmls", "dat", ""})
    EXPECT_FALSE(IsGameListName(name)) << name;
}

// MAME's own start: a declaration, then a document type declaration whose
// internal subset holds ">" in quoted defaults and comments.
const std::string kListXmlStart =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE mame [\n"
    "<!ELEMENT mame (machine+)>\n"
    "\t<!ATTLIST mame build CDATA #IMPLIED>\n"
    "\t<!ATTLIST machine note CDATA \"a > b\">\n"
    "\t<!-- <datafile> ] > -->\n"
    "]>\n"
    "\n"
    "<mame build=\"0.251\">\n";

TEST(GameListFormatTest, FormatsToldFromTheStart) {
  struct Case {
    const char* note;
    std::string start;
    std::optional<GameListFormat> format;
  };
  const std::string bom = "\xEF\xBB\xBF";
  // Cutting 15 characters from kListXmlStart leaves "<mame " of its last line, so the root's name
  // is enough without its attributes or ">". The row that stops inside "<!DOCTYPE mame [" must
  // fail, because the name in the declaration is not yet the root element.
  const std::vector<Case> cases = {
      {"-listxml", kListXmlStart, GameListFormat::kXml},
      {"-listxml cut after its root's name", kListXmlStart.substr(0, kListXmlStart.size() - 15),
       GameListFormat::kXml},
      {"Logiqx with an external DTD",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management "
       "Datafile//EN\" \"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile>\n",
       GameListFormat::kXml},
      {"root without declaration", "<datafile><game name=\"a\"/></datafile>", GameListFormat::kXml},
      {"blank lines and a byte order mark before the declaration",
       "\r\n\n  " + bom + "<?xml version=\"1.0\"?><datafile/>", GameListFormat::kXml},
      {"a comment before the root", "<!-- made by hand -->\n<mame>", GameListFormat::kXml},
      {"ClrMamePro header", bom + "clrmamepro (\n\tname \"MAME\"\n)\n",
       GameListFormat::kClrMamePro},
      {"ClrMamePro game without blank", "\ngame(name a)", GameListFormat::kClrMamePro},
      {"empty", "", std::nullopt},
      {"only blank lines", "\n\r\n \t\n", std::nullopt},
      {"another XML document", "<?xml version=\"1.0\"?>\n<html><body/></html>", std::nullopt},
      {"XML whose root does not begin", "<?xml version=\"1.0\"?>\n<!DOCTYPE mame [", std::nullopt},
      {"a -listfull listing", "Name:             Description:\n", std::nullopt},
      {"a word without a block", "game name a", std::nullopt},
      {"a program", "\177ELF\2\1\1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // A fresh string for each row, so that a reason left by the row before cannot satisfy the
    // check below.
    std::string reason;
    EXPECT_EQ(SniffGameListFormat(c.start, &reason), c.format);
    // A reason is given exactly when no format is found. has_value() is true for a known format,
    // and the reason must then be empty.
    EXPECT_EQ(reason.empty(), c.format.has_value()) << reason;
  }
}

// The wording is compared in full because users get to see it: ParseExeList puts the same text
// into its hints. The reason is replaced at each call, so one string serves for the three.
TEST(GameListFormatTest, ReasonsSayWhatTheFileIs) {
  std::string reason;
  SniffGameListFormat("", &reason);
  EXPECT_EQ(reason, "it holds no game list (it is empty or blank)");
  SniffGameListFormat("<html>", &reason);
  EXPECT_EQ(reason, "it is XML whose root element is <html>, not <datafile> or <mame>");
  SniffGameListFormat("Name: Description:", &reason);
  EXPECT_EQ(reason,
            "it is neither an XML game list nor a ClrMamePro DAT (it begins with neither \"<\" nor "
            "a block such as \"game (\")");
}

// The executable test of a game list entry reads the file's start: a file
// of a game list format passes, whatever its first two bytes, and a
// program named like a list fails.
TEST(GameListFormatTest, ExecutableTestOfAGameListEntry) {
  testing::ScopedTempDir dir;
  const std::string mame_path = dir.path() + "/";
  testing::WriteFile(mame_path + "mame2003.xml", kListXmlStart + "</mame>\n");
  testing::WriteFile(mame_path + "MAME4ALL.DAT", "clrmamepro (\n)\ngame ( name a )\n");
  testing::WriteScript(mame_path + "mame", "#!/bin/sh\n");
  // Executable and begun with "#!", so it would pass as a program. Its name makes it a game list,
  // and as such it must be refused.
  testing::WriteScript(mame_path + "script.dat", "#!/bin/sh\n");
  testing::WriteFile(mame_path + "empty.dat", "");

  std::vector<ExeEntry> exe_list;
  // Programs and lists may be mixed in one value. "mame" passes as a script, the other two by
  // their content, although neither list was written as an executable.
  ParseExeList("mame;mame2003.xml;MAME4ALL.DAT", mame_path, exe_list);
  ASSERT_EQ(exe_list.size(), 3u);
  EXPECT_EQ(exe_list[1].name, "mame2003.xml");

  struct Case {
    const char* entry;
    std::string hint;
  };
  for (const Case& c : std::vector<Case>{
           {"script.dat",
            "it is neither an XML game list nor a ClrMamePro DAT (it begins with neither \"<\" "
            "nor a block such as \"game (\")"},
           {"empty.dat", "it holds no game list (it is empty or blank)"},
           {"missing.xml", "No such file or directory"},
       }) {
    SCOPED_TRACE(c.entry);
    try {
      // A good entry comes first, which shows that the check goes on to the entries after it and
      // that the error names the bad one.
      ParseExeList(std::string("mame;") + c.entry, mame_path, exe_list);
      // Reached only if ParseExeList does not throw; without this line a bad entry that was
      // accepted would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), std::string(c.entry) + " must be a valid executable.");
      // Then what MAMEExe accepts.
      ASSERT_EQ(error.hints().size(), 2u);
      // The message gives the entry as written, the hint the full path with the reason. For a
      // missing file this is the system's error text, as there is no content to judge.
      EXPECT_EQ(error.hints()[0], "MAMEExe names " + mame_path + c.entry + ": " + c.hint);
    }
  }
}

}  // namespace
}  // namespace lineward
