// Every fatal error of the program, each from one small set-up: the screen
// shows the error's own short text, and standard error says what the
// program found, one line or more behind "lineward: ". "@ROOT@" in the
// expected hints stands for the run's directory tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "integration/lineward_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace lineward::testing {
namespace {

// Runs lineward once for each entry in a table of broken set-ups and checks that each ends with
// its fatal error, told briefly on the screen and in detail on standard error. Each entry carries
// its configuration changes, a change to the run's directory tree, extra environment variables and
// the two expected texts, so a new error needs a new entry and no new test code. Two further tests
// stand apart from the table: a normal run must leave standard error empty, and a run short of
// address space must end in an ordinary fatal error with the previous corrected file intact.
struct HintCase {
  const char* what;
  // The hints quote line numbers of lineward.ini, such as 6 for MaxCheatByGame and 14 for FixName,
  // so they depend on where each key stands in the shared configuration. Moving a key there means
  // changing the numbers here.
  std::string overrides;  // "Key=value" lines over the shared configuration
  // Called after the default cheat.dat has been written, so it can remove or replace that file as
  // well as add others.
  std::function<void(const RunTree&)> setup;
  std::vector<std::string> env;
  // Must be the whole message: the test looks for it with "Error : " at the start of a line before
  // it and an empty line after it.
  std::string error;  // after "Error : "
  // Compared for equality, so an additional or missing line fails the case. Errors in the
  // configuration end without a word on the corrected file; the later ones close with a line that
  // says whether it is as it was or new.
  std::string hints;  // standard error, whole
};

// Cases with nothing to prepare name this function, because calling an empty std::function throws
// std::bad_function_call.
void NoSetup(const RunTree&) {}

// Figures in the hints follow from the inputs beside them. The stem "cheat-fixed" has 11
// characters against the 8 allowed, and echo 'Name: x' writes 7 characters and a line end, hence
// "8 bytes". LINEWARD_DOCDIR must be a string literal macro, since it is joined to its neighbours
// at compile time.
std::vector<HintCase> Cases() {
  return {
      {"no configuration file",
       "",
       NoSetup,
       {"LINEWARD_INI=@ROOT@/missing.ini"},
       "Could not find INI file.",
       "lineward: @ROOT@/missing.ini (LINEWARD_INI): No such file or directory\n"
       "lineward: an example configuration for an installed MAME is " LINEWARD_DOCDIR
       "/lineward.ini\n"},
      {"a faulty option",
       "MaxCheatByGame=many\n",
       NoSetup,
       {},
       "MaxCheatByGame must be an integer.",
       "lineward: @ROOT@/bin/lineward.ini:6: MaxCheatByGame=many\n"
       "lineward: MaxCheatByGame takes a whole number from -2147483648 to 2147483647, in decimal "
       "or in hexadecimal after \"$\", blanks only before it (a negative number: no limit); "
       "found \"many\"\n"},
      {"a boolean with an invisible blank at its end",
       "SectionMatch=TRUE \n",
       NoSetup,
       {},
       "SectionMatch must be a valid boolean.",
       "lineward: @ROOT@/bin/lineward.ini:9: SectionMatch=TRUE \n"
       "lineward: SectionMatch takes TRUE or FALSE, in any case, and nothing else; found \"TRUE \" "
       "(a blank at its end)\n"},
      {"a FixName beyond the 8.3 rule",
       "FixName=cheat-fixed.dat\n",
       NoSetup,
       {},
       "FixName must be a correct name, with extension.",
       "lineward: @ROOT@/bin/lineward.ini:14: FixName=cheat-fixed.dat\n"
       "lineward: FixName takes a file name of the current directory in the 8.3 form: 1 to 8 "
       "letters, digits, \"-\" or \"_\", a \".\", then 1 to 3 of them (as CHEAT.FIX); found "
       "\"cheat-fixed.dat\"; the part before the \".\" has 11 characters\n"},
      {"a MAMEPath that is no directory",
       "MAMEPath=@ROOT@/nowhere\n",
       NoSetup,
       {},
       "MAMEPath must be a valid path.",
       "lineward: @ROOT@/bin/lineward.ini:7: MAMEPath=@ROOT@/nowhere\n"
       "lineward: MAMEPath names @ROOT@/nowhere: No such file or directory\n"
       "lineward: MAMEPath takes a directory that can be made the current one (empty: the root "
       "directory); found \"@ROOT@/nowhere\"\n"},
      {"a MAMEExe that cannot be run",
       "MAMEExe=mame;notes.txt\n",
       [](const RunTree& tree) { WriteFile(tree.mame() + "/notes.txt", "not a program\n"); },
       {},
       "notes.txt must be a valid executable.",
       "lineward: @ROOT@/bin/lineward.ini:8: MAMEExe=mame;notes.txt\n"
       "lineward: MAMEExe names @ROOT@/mame/notes.txt: it starts with none of \"MZ\", ELF's or "
       "\"#!\"\n"
       "lineward: MAMEExe takes the names of one or more programs, or game list files ending in "
       ".xml or .dat, in MAMEPath, separated by \";\" with nothing else between them; found "
       "\"mame;notes.txt\"; the name \"notes.txt\" fails\n"},
      {"an Ignore value that does not fit its field",
       "Ignore=2,12\n",
       NoSetup,
       {},
       "Ignore : Too long value.",
       "lineward: @ROOT@/bin/lineward.ini: the [GLOBAL] option Ignore gives field 2 the value "
       "\"12\"\n"
       "lineward: field 2 (Name \"CPU\") holds at most 1 character (its Len); found \"12\", 2 "
       "characters\n"},
      {"a cheat file that cannot be opened",
       "",
       [](const RunTree& tree) { fs::remove(tree.work() + "/cheat.dat"); },
       {},
       "Could not open CHEAT.DAT .",
       "lineward: cannot open the cheat file cheat.dat: No such file or directory\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"a corrected file that cannot be created",
       "",
       [](const RunTree& tree) { fs::create_directory(tree.work() + "/CHEAT.FIX"); },
       {},
       "Could not create CHEAT.FIX .",
       "lineward: cannot create the corrected file CHEAT.FIX: Is a directory\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"the cheat file as the corrected file",
       "FixName=CHEAT.DAT\n",
       NoSetup,
       {},
       "You can not fix CHEAT.DAT : Conflict with FixName.",
       "lineward: the corrected file @ROOT@/work/CHEAT.DAT and the cheat file "
       "@ROOT@/work/cheat.dat are one name (compared in upper case)\n"
       "lineward: CHEAT.DAT is as it was\n"},
      {"a MAME that cannot be started",
       "MAMEExe=norun\n",
       [](const RunTree& tree) {
         // The "#!" start satisfies the check that notes.txt fails above, so the run gets as far
         // as starting the program. Mode 0644 then leaves no execute bit, which refuses even root
         // with "Permission denied". The chmod must come after the file exists.
         tree.AddMame("norun", "#!/bin/sh\n");
         ::chmod((tree.mame() + "/norun").c_str(), 0644);
       },
       {},
       "Could not execute MAME.",
       "lineward: cannot start @ROOT@/mame/norun -listfull: Permission denied\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"a MAME query that fails",
       "MAMEExe=fails\n",
       [](const RunTree& tree) { tree.AddMame("fails", "#!/bin/sh\necho 'Name: x'\nexit 3\n"); },
       {},
       "Could not execute MAME.",
       "lineward: the query @ROOT@/mame/fails -listfull ended with exit status 3 after writing 8 "
       "bytes\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"a MAME query killed half-way",
       "MAMEExe=dies\n",
       [](const RunTree& tree) { tree.AddMame("dies", "#!/bin/sh\necho 'Name: x'\nkill -9 $$\n"); },
       {},
       "Could not execute MAME.",
       "lineward: the query @ROOT@/mame/dies -listfull was ended by signal 9 (Killed) after "
       "writing "
       "8 bytes\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"a MAME that lists no game",
       "MAMEExe=silent\n",
       [](const RunTree& tree) { tree.AddMame("silent", "#!/bin/sh\nexit 0\n"); },
       {},
       "MAME did not gave any informations.",
       "lineward: the -listfull listing of @ROOT@/mame/silent names no game after its heading "
       "line\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"a LINEWARD_MAXGAMES that is no number",
       "",
       NoSetup,
       {"LINEWARD_MAXGAMES=lots"},
       "LINEWARD_MAXGAMES must be a positive integer.",
       "lineward: LINEWARD_MAXGAMES is \"lots\"; it takes decimal digits only, 1 to 2147483647, "
       "or leave it unset for no bound\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"more games than LINEWARD_MAXGAMES allows",
       "",
       NoSetup,
       {"LINEWARD_MAXGAMES=3"},
       "Not enough memory.",
       "lineward: the MAME listings name more than 3 games (4 found so far), the bound that "
       "LINEWARD_MAXGAMES sets\n"
       "lineward: the catalogue has no bound of its own: unset LINEWARD_MAXGAMES, or raise it, to "
       "take every game\n"
       "lineward: CHEAT.FIX is as it was\n"},
      {"a game that MAME does not list",
       "SectionMatch=FALSE\n",
       [](const RunTree& tree) {
         WriteFile(tree.work() + "/cheat.dat", "; [ Anything ]\r\nzzzgame:0:4E0E:03:000:Lives\r\n");
       },
       {},
       "Unexpected game.",
       "lineward: line 2 of the cheat file names the game \"zzzgame\", which MAME does not list "
       "(with SectionMatch off, every game must be one of MAME's)\n"
       "lineward: CHEAT.FIX is the new corrected file\n"},
  };
}

TEST(FatalHintsTest, EveryFatalErrorSaysWhatTheProgramFound) {
  for (const HintCase& c : Cases()) {
    // The cases share the same assertions, so a failure needs this text to tell which one it
    // belongs to.
    SCOPED_TRACE(c.what);
    // A new tree for each case keeps files made or removed by one set-up away from the next.
    RunTree tree(c.overrides);
    // Has to precede the set-up: one case deletes this file and another overwrites it.
    WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
    c.setup(tree);
    ProgramOptions options = tree.Lineward();
    // The root is known only once the tree exists, so the table holds "@ROOT@" and it is replaced
    // here, and again in the expected hints.
    for (const std::string& variable : c.env)
      options.env.push_back(SubstituteRoot(variable, tree.root()));
    const ProgramResult outcome = RunToEnd(options);
    EXPECT_EQ(outcome.exit_code(), 1);
    // The screen keeps its short text, as it always had it.
    EXPECT_NE(outcome.stdout_text.find("\nError : " + c.error + "\n\n"), std::string::npos)
        << outcome.stdout_text;
    EXPECT_EQ(outcome.stderr_text, SubstituteRoot(c.hints, tree.root()));
  }
}

// Guards the other side of the table: a hint that slipped into a successful run would fail here.
TEST(FatalHintsTest, NormalRunWritesNothingOnStandardError) {
  RunTree tree;
  WriteFile(tree.work() + "/cheat.dat", CheatFile(3));
  const ProgramResult outcome = RunToEnd(tree.Lineward());
  EXPECT_EQ(outcome.exit_code(), 0);
  EXPECT_EQ(outcome.stderr_text, "");
}

// Memory that runs out in the scan: a cheat file from a pipe is looked
// through for its first CR, and an address-space limit leaves no room for
// that. The run ends with the fatal error, not an abort, and the previous
// corrected file stays.
TEST(FatalHintsTest, RefusedMemoryIsTheFatalErrorNotEnoughMemory) {
#if defined(__SANITIZE_ADDRESS__)
  // GTEST_SKIP returns from the test, so the code below is still compiled in such a build but not
  // run.
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  // The test of __has_feature is nested because a preprocessor without it could not parse the call
  // in the same condition as the defined() check.
  GTEST_SKIP() << "a sanitizer needs more address space than the limit leaves";
#endif
#endif
  RunTree tree;
  WriteFile(tree.work() + "/CHEAT.FIX", "the previous corrected file\n");
  // Each line is 36 bytes and ends in a bare LF, so the search for a CR runs through the whole
  // input. The loop stops at 1,165,085 lines, or 41,943,060 bytes, just past 40 MiB.
  std::string lines;
  while (lines.size() < (40u << 20)) lines += "pacman:0:4E0E:03:000:Infinite Lives\n";
  // The cheat file is standard input, so this test writes no cheat.dat.
  ProgramOptions options = tree.Lineward({"/dev/stdin"});
  options.stdin_from = Stream::Bytes(lines);
  // 32 MiB is less than the input alone, so the input cannot be held in memory whole, whatever
  // else the program needs. Keep this limit below the size built above.
  options.address_space_limit = 32L << 20;
  const ProgramResult outcome = RunToEnd(options);
  // An abort would end the run by a signal instead of with exit code 1.
  EXPECT_EQ(outcome.exit_code(), 1) << outcome.stderr_text;
  EXPECT_NE(outcome.stdout_text.find("\nError : Not enough memory.\n\n"), std::string::npos)
      << outcome.stdout_text;
  EXPECT_EQ(outcome.stderr_text,
            "lineward: the system refused memory\nlineward: CHEAT.FIX is as it was\n");
  EXPECT_EQ(ReadFile(tree.work() + "/CHEAT.FIX"), "the previous corrected file\n");
  // A leftover under any other name, such as a partly written corrected file, would show up here.
  EXPECT_EQ(DirectoryNames(tree.work()), std::vector<std::string>{"CHEAT.FIX"});
  EXPECT_TRUE(tree.TempFiles().empty());
}

}  // namespace
}  // namespace lineward::testing
