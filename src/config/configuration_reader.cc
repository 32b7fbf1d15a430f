// The configuration file is read once, line by line, into one line buffer
// that the section loop and the section readers share. The loop looks only
// at lines that begin with "[": every other line outside a section is
// skipped. A section's reader consumes its own lines and skips nothing, so
// the loop goes on with the line after the section. The reader is strict:
// the first fault ends the run with its message, nothing is defaulted.

#include "config/configuration_reader.h"

#include <cerrno>
#include <memory>

#include "config/field_sections.h"
#include "config/global_options.h"
#include "config/ini_file.h"
#include "util/fatal_error.h"
#include "util/io_failure.h"
#include "util/text.h"

namespace lineward {

Configuration ReadConfiguration(const std::string& fileName) {
  const std::unique_ptr<LineReader> file = LineReader::Open(fileName, fileName);
  if (file == nullptr)
    throw FatalError("Could not find INI file.", {fileName + ": " + SystemReason(errno)});
  return ReadConfiguration(*file, fileName);
}

Configuration ReadConfiguration(LineReader& file, const std::string& fileName) {
  // Editors on other systems may begin the file with a UTF-8 byte order mark.
  file.SkipByteOrderMark();
  Configuration config;
  IniFile ini(file);
  // While the file is read, fieldCount is the number of the section
  // expected next; afterwards it is the number of sections read.
  config.fieldCount = 1;
  while (!file.AtEnd()) {
    ini.ReadLine();
    // Lines that no section reader consumes are skipped up to the next
    // header: empty lines, remarks and any other text.
    if (ini.iniLine.empty() || ini.iniLine[0] == ';') continue;
    UpperCase(ini.iniLine);
    if (ini.iniLine[0] != '[') continue;
    ini.iniSection = IniSectionName(ini.iniLine);
    try {
      if (ini.iniSection == "GLOBAL") {
        ReadGlobalOptions(ini, config);
      } else {
        ReadFieldSection(ini, ini.iniSection, config);
      }
    } catch (FatalError& error) {
      // The faulty line is the one the section reader read last.
      error.AddHintFirst(ini.Position(fileName));
      throw;
    }
  }
  file.Close();
  --config.fieldCount;
  if (config.fieldCount == 0)
    throw FatalError("No parameter section is present.", {fileName + " has no [PAR 1] section"});
  try {
    ValidateIgnoreRule(config);
  } catch (FatalError& error) {
    const Settings& settings = config.settings;
    error.AddHintFirst(fileName + ": the [GLOBAL] option Ignore gives field " +
                       Decimal(settings.ignoreField) + " the value \"" + settings.ignoreValue +
                       "\"");
    throw;
  }
  return config;
}

}  // namespace lineward
