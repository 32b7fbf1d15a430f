/*
 * Holds the whole --help text as one string literal, which RunMain hands to ShowText before any
 * configuration is read, so help works even when the configuration is missing or faulty.
 */
#include "run/help_text.h"

namespace lineward {

// The view points at a literal, which lives as long as the program, so callers may keep it without
// copying.
std::string_view HelpText() {
  // The raw string keeps every space and line break as typed. The text starts right behind the
  // opening parenthesis, so no empty line comes first, and the last line ends with its own line
  // end. The limits and exit codes are written out by hand: a change to kMaxThreads or to a
  // returned code must be repeated here.
  return R"(Usage: lineward [OPTION]... CHEATFILE...
Checks a MAME cheat database against the games MAME lists and writes a
corrected copy, FixName of the configuration, with a tagged message ahead of
every faulty line.

Options (before or after the file names; -- ends them):
  --check           check without writing: FixName is neither tested nor
                    touched; the findings go to standard output (gnu unless
                    --report names another format). Several cheat files may
                    be named: MAME is asked once, each file is checked in turn
  --report=FORMAT   write the findings to standard output in place of the
                    screen; FORMAT is gnu (FILE:LINE:COLUMN: TEXT lines),
                    json (one JSON document) or sarif (SARIF 2.1.0)
  -h, --help        show this text and exit
  --version         show the version and exit
  /?                show the usage screen (after reading the configuration)
Without --check only the first cheat file is checked.

The configuration file is LINEWARD_INI when set; otherwise the first that
exists of: the executable's path with .ini (then .INI) in place of its
extension, $XDG_CONFIG_HOME/lineward/lineward.ini (or
$HOME/.config/lineward/lineward.ini), /etc/lineward.ini.

Environment:
  LINEWARD_INI         the configuration file
  XDG_CONFIG_HOME      where your configuration file is looked for
  LINEWARD_MAXGAMES    a bound on the catalogue's games
  LINEWARD_THREADS     the threads that check the cheat file, 1 to 64
  LINEWARD_BLOCK_SIZE  the most bytes read at a time (for tests)
  TERM                 unset, empty or dumb: the statistics once, not in place

Exit status:
  0  a normal run, the usage screen, --help or --version
  1  a fatal error or an unknown option
  2  an input/output failure
  3  --check found something to report

See lineward(1).
)";
}

}  // namespace lineward
