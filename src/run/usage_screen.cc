/*
 * Writes the usage text to the console from top to bottom, passing each row through one local
 * helper that adds the line end.
 */
#include "run/usage_screen.h"

#include <string>

namespace lineward {

void ShowUsage(Console& screen, const Settings& settings) {
  const auto line = [&screen](std::string_view text) {
    screen.Write(text);
    screen.WriteLineEnd();
  };
  line("");
  line(" LINEWARD " + std::string(kVersion));
  line("");
  line(" Syntax  : LINEWARD [CheatFile] [/?]");
  line("");
  line("");
  line(" Spaces and comments, including empty lines, are ignored.");
  line("");
  // Both names are read from the settings, so the text follows the configuration in force.
  line(" A corrected database, named \"" + settings.fixName + "\", is *always* created.");
  line(" Incorrect cheats will NOT automatically be fixed, so they are preceded by");
  line(" the \"" + settings.fixTag + "\" tag to make manual fixing easier.");
}

}  // namespace lineward
