// The scan of the cheat database: every line is copied into the corrected
// file, in order and unchanged, with the diagnostics written ahead of it on
// the same line (messages, then the tag) or above it on lines of their own
// (too-much, corrected header, unwanted game). A section runs from one
// header to the next; its first cheat line names its game. This is the hot
// path of a large run, so every line reuses the same buffers.

#include "check/cheat_file_scanner.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/field_checks.h"
#include "check/section_header.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

namespace {

// Writes `n` in decimal without building a string.
void WriteDecimal(OutputStream& out, int64_t n) {
  char digits[20];  // "-9223372036854775808"
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  out.Write(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

// One pass over the cheat file: the state of the current section and the
// buffers that every line reuses, so that the scan allocates nothing per line.
class Scanner {
 public:
  Scanner(TextWriter& fix_file, const Configuration& config, Catalogue& catalogue,
          RunCounters& counters)
      : fix_file_(fix_file),
        config_(config),
        settings_(config.settings),
        catalogue_(catalogue),
        counters_(counters) {
    section_name_.reserve(kMaxString);
    section_game_.reserve(kMaxString);
    messages_.reserve(4096);
  }

  // Sorts `line` by its kind and copies it with its diagnostics.
  void ScanLine(std::string_view line) {
    ++line_number_;
    if (line.empty()) {
      fix_file_.WriteLineEnd();
      return;
    }
    if (line.front() == settings_.commentChar) {
      if (IsSectionHeader(line, settings_)) OpenHeader(line);
      WriteLine(line);
      return;
    }
    ScanCheatLine(line);
  }

  // The MaxCheatByGame test of the section that ends here (at a header, or
  // at the end of the file); a negative limit turns it off.
  void EndSection() {
    const int32_t limit = settings_.maxCheatByGame;
    if (section_cheats_ < 0 || limit < 0 || section_cheats_ <= limit) return;
    fix_file_.Write(settings_.fixTag);
    fix_file_.Write("Too much cheats : remove ");
    WriteDecimal(fix_file_, section_cheats_ - limit);
    fix_file_.Write(" cheats.");
    fix_file_.WriteLineEnd();
    ++counters_.errorsFound;
  }

 private:
  void OpenHeader(std::string_view line) {
    EndSection();
    section_cheats_ = 0;
    SectionName(line, settings_, section_name_);
    ++counters_.gamesFound;
  }

  // The first cheat line after a header names the section's game: the
  // header test, the wanted test and the removal from the catalogue.
  void OpenSection(std::string_view line) {
    CheatGameName(line, settings_, section_game_);
    // One lookup serves the header test, the wanted test and the removal.
    const GameEntry* game = catalogue_.FindGame(section_game_);
    if (!CheckSectionName(game, section_name_, settings_)) {
      ++counters_.badGameNames;
      // The proposed header always begins with "; ", whatever the comment
      // character.
      fix_file_.Write(settings_.fixTag);
      fix_file_.Write("; ");
      fix_file_.Write(settings_.sectionOpen);
      fix_file_.Write(' ');
      fix_file_.Write(section_name_);
      fix_file_.Write(' ');
      fix_file_.Write(settings_.sectionClose);
      fix_file_.WriteLineEnd();
    }
    // With SectionMatch on, a game the catalogue does not hold ends here;
    // with it off nothing replaced the name, and such a game is fatal.
    if (section_name_ == kUnrecognisedGame) return;
    if (game == nullptr) {
      throw FatalError("Unexpected game.", {"line " + std::to_string(line_number_) +
                                            " of the cheat file names the game \"" + section_game_ +
                                            "\", which MAME does not list (with SectionMatch off, "
                                            "every game must be one of MAME's)"});
    }
    if (!IsWanted(game->isNeoGeo, settings_)) {
      ++counters_.unwantedGames;
      fix_file_.Write(settings_.fixTag);
      fix_file_.Write(" Unwanted game.");
      fix_file_.WriteLineEnd();
    }
    catalogue_.RemoveGame(section_game_);
  }

  void ScanCheatLine(std::string_view line) {
    bool tag_line = false;
    if (section_cheats_ == 0) {
      OpenSection(line);
    } else if (section_cheats_ > 0) {
      if (!IsCheatOfGame(line, section_game_, settings_)) {
        fix_file_.Write("Misplaced / ");
        ++counters_.errorsFound;
        tag_line = true;
      }
    }
    ++counters_.correctCheats;
    ++counters_.totalCheats;
    // Lines before the first header belong to no section.
    if (section_cheats_ >= 0) ++section_cheats_;

    const int64_t errors_before = counters_.errorsFound;
    messages_.clear();
    if (CheckCheatLine(line, config_, counters_, messages_)) {
      --counters_.correctCheats;
      ++counters_.ignoredCheats;
    }
    fix_file_.Write(messages_);
    if (counters_.errorsFound != errors_before) tag_line = true;
    if (tag_line) fix_file_.Write(settings_.fixTag);
    WriteLine(line);
  }

  void WriteLine(std::string_view line) {
    fix_file_.Write(line);
    fix_file_.WriteLineEnd();
  }

  TextWriter& fix_file_;
  const Configuration& config_;
  const Settings& settings_;
  Catalogue& catalogue_;
  RunCounters& counters_;
  int64_t line_number_ = 0;      // of the line being scanned, from 1
  int64_t section_cheats_ = -1;  // cheat lines since the last header; -1 before the first
  std::string section_name_;     // the current header's name, or its correction
  std::string section_game_;     // the game of the section's first cheat line
  std::string messages_;         // the field messages of the current cheat line
};

}  // namespace

void ScanCheatFile(LineReader& cheatFile, TextWriter& fixFile, const Configuration& config,
                   Catalogue& catalogue, RunCounters& counters, StatisticsView& statistics) {
  Scanner scanner(fixFile, config, catalogue, counters);
  std::string line;
  line.reserve(kMaxString);
  // At least one pass: an empty file still gives one empty output line.
  do {
    statistics.ShowStatistics();
    cheatFile.ReadLine(line);
    scanner.ScanLine(line);
  } while (!cheatFile.AtEnd());
  // The last section has no header after it to end it.
  scanner.EndSection();
  statistics.ShowStatistics();
}

}  // namespace lineward
