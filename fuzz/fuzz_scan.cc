// Any bytes as the cheat database: the first byte picks one of a few fixed
// configurations, the rest is the file, scanned against a small fixed
// catalogue. The scan may end with FatalError("Unexpected game."), nothing
// else. When it completes, the corrected file holds every line of the input
// (as a reader of its own gives them: whole) in order, each at the end of
// an output line of its own, and every output line ends with CR LF; and a
// scan in blocks of a few bytes, where most lines come in pieces, gives the
// same corrected file. Lines the scanner inserts begin with the tag, but a copied line may
// carry messages and the tag ahead of it, so the lines are matched from the
// end: for each input line, the next output line that ends with it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/listing_reader.h"
#include "check/cheat_file_scanner.h"
#include "config/case_method.h"
#include "fuzz_check.h"
#include "platform/line_reader.h"
#include "platform/output_stream.h"
#include "util/fatal_error.h"
#include "util/statistics_view.h"
#include "util/text.h"

namespace lineward::fuzz {
namespace {

class NoStatistics : public StatisticsView {
 public:
  int Refresh() override { return 1 << 30; }
};

// The fields of the bundled example configuration.
void ExampleFields(Configuration& config) {
  config.fieldDefs[1] = FieldDef{"Game name", kString, 8, true, false};
  config.fieldDefs[2] = FieldDef{"CPU", kInt, 1, false, false};
  config.fieldDefs[3] = FieldDef{"Address", kHexa, 8, false, false};
  config.fieldDefs[4] = FieldDef{"Data", kHexa, 8, false, false};
  config.fieldDefs[5] = FieldDef{"Special", kInt, 3, false, false};
  config.fieldDefs[6] = FieldDef{"Description", kString, 29, false, false};
  config.fieldDefs[7] = FieldDef{"Extra description", kString, 29, false, true};
  config.fieldCount = 7;
}

// One fixed configuration: its settings, the fields that differ from the
// example's, and the number of fields.
struct Variant {
  Settings settings;
  std::vector<std::pair<std::size_t, FieldDef>> fields;
  uint8_t fieldCount;
};

// Configuration `choice` (taken modulo their number): the usual one, and
// variants with other marks, case rules, limits, Ignore rules and fields,
// some of them odd but accepted by the configuration reader (equal marks,
// the separator equal to the comment character, blanks as marks).
Configuration FixedConfiguration(uint8_t choice) {
  static const std::vector<Variant> kVariants = {
      // The bundled example.
      {{.sectionOpen = '[',
        .sectionClose = ']',
        .separator = ':',
        .commentChar = ';',
        .maxCheatByGame = 40,
        .sectionMatch = true,
        .fixCase = 'M',
        .noNeoGeo = true,
        .neoGeo = true,
        .fixTag = "#FIXME# "},
       {},
       7},
      // No header test, small limit, unwanted games, an Ignore rule.
      {{.sectionOpen = '<',
        .sectionClose = '>',
        .separator = ',',
        .commentChar = '#',
        .maxCheatByGame = 2,
        .sectionMatch = false,
        .fixCase = 'U',
        .noNeoGeo = false,
        .neoGeo = true,
        .fixTag = "!FIX!! ",
        .ignoreField = 5,
        .ignoreValue = "0"},
       {},
       7},
      // Lower-case descriptions, no cheat allowed, three fields.
      {{.sectionOpen = '{',
        .sectionClose = '}',
        .separator = '|',
        .commentChar = ';',
        .maxCheatByGame = 0,
        .sectionMatch = true,
        .sectionCase = true,
        .fixCase = 'L',
        .noNeoGeo = true,
        .neoGeo = false,
        .fixTag = "@@FIX@@ "},
       {{3, FieldDef{"Name", kString, 20, false, true}}},
       3},
      // Upper-case descriptions, equal marks, no limit, nine fields.
      {{.sectionOpen = '"',
        .sectionClose = '"',
        .separator = ':',
        .commentChar = ':',
        .maxCheatByGame = -1,
        .sectionMatch = true,
        .sectionCase = true,
        .fixCase = 'U',
        .noNeoGeo = false,
        .neoGeo = false,
        .fixTag = "**FIX** ",
        .ignoreField = 9,
        .ignoreValue = ""},
       {{8, FieldDef{"Code", kHexa, 2, true, true}},
        {9, FieldDef{"Notes", kString, 255, false, true}}},
       9},
      // Descriptions as written, blanks as marks, one field.
      {{.sectionOpen = ' ',
        .sectionClose = ' ',
        .separator = '/',
        .commentChar = '%',
        .maxCheatByGame = 1,
        .sectionMatch = true,
        .sectionCase = true,
        .fixCase = 'M',
        .noNeoGeo = true,
        .neoGeo = true,
        .fixTag = "~FIXME~ ",
        .ignoreField = 1,
        .ignoreValue = "pacman"},
       {{1, FieldDef{"Game", kString, 0, false, false}}},
       1},
      // The usual marks, both kinds of game unwanted, lengths 0 and 255.
      {{.sectionOpen = '[',
        .sectionClose = ']',
        .separator = '=',
        .commentChar = '-',
        .maxCheatByGame = 3,
        .sectionMatch = true,
        .fixCase = 'L',
        .noNeoGeo = false,
        .neoGeo = false,
        .fixTag = "=FIX=X "},
       {{2, FieldDef{"CPU", kInt, 0, false, false}},
        {4, FieldDef{"Data", kHexa, 255, false, false}}},
       7},
  };
  const Variant& variant = kVariants[choice % kVariants.size()];
  Configuration config;
  config.settings = variant.settings;
  config.settings.mamePath = "/";
  config.settings.fixName = "CHEAT.FIX";
  ExampleFields(config);
  for (const auto& [number, definition] : variant.fields) config.fieldDefs[number] = definition;
  config.fieldCount = variant.fieldCount;
  return config;
}

// A few games as the catalogue stores them under `settings`.
Catalogue FixedCatalogue(const Settings& settings) {
  struct Game {
    const char* name;
    const char* description;
    bool neo_geo;
  };
  constexpr Game kGames[] = {
      {"pacman", "Pac-Man (Midway)", false},
      {"galaga", "Galaga", false},
      {"mslug", "Metal Slug - Super Vehicle-001", true},
      {"kof98", "The King of Fighters '98", true},
      {"1942", "1942 (Revision B)", false},
  };
  Catalogue catalogue;
  for (const Game& game : kGames) {
    std::string description = game.description;
    ApplyCaseMethod(description, settings);
    catalogue.Insert(GameEntry{game.name, description, game.neo_geo});
  }
  return catalogue;
}

// The lines that the scanner reads from `bytes`: at least one.
std::vector<std::string> InputLines(std::string_view bytes) {
  LineReader reader(bytes);
  std::vector<std::string> lines;
  std::string line;
  do {
    reader.ReadLine(line);
    lines.push_back(line);
  } while (!reader.AtEnd());
  return lines;
}

// `text` cut into the lines that CR LF ends; the text ends with one.
std::vector<std::string_view> OutputLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    FuzzCheck(end != std::string_view::npos, "every output line ends with CR LF");
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void CheckCounters(const RunCounters& counters) {
  FuzzCheck(counters.correctCheats >= 0 && counters.ignoredCheats >= 0 &&
                counters.errorsFound >= 0 && counters.gamesFound >= 0 &&
                counters.unwantedGames >= 0 && counters.badGameNames >= 0,
            "counters never go below zero");
  FuzzCheck(counters.correctCheats + counters.ignoredCheats == counters.totalCheats,
            "every cheat is correct or ignored");
  FuzzCheck(counters.missingGames == 0, "the scan does not count missing games");
}

}  // namespace
}  // namespace lineward::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace lineward;
  using fuzz::FuzzCheck;
  if (size == 0) return 0;
  const Configuration config = fuzz::FixedConfiguration(data[0]);
  Catalogue catalogue = fuzz::FixedCatalogue(config.settings);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string output;
  TextWriter fix_file(&output);
  LineReader cheat_file(bytes);
  RunCounters counters;
  fuzz::NoStatistics statistics;
  try {
    ScanCheatFile(cheat_file, fix_file, config, catalogue, counters, statistics);
  } catch (const FatalError& error) {
    FuzzCheck(error.message() == "Unexpected game.", "the only fatal error is Unexpected game.");
    return 0;
  } catch (const std::exception& error) {
    FuzzCheck(false, error.what());
  }
  fix_file.Flush();
  fuzz::CheckCounters(counters);

  std::string output_in_pieces;
  {
    Catalogue same_catalogue = fuzz::FixedCatalogue(config.settings);
    TextWriter fix_in_pieces(&output_in_pieces);
    LineReader cheat_in_pieces(bytes);
    RunCounters counters_in_pieces;
    ScanCheatFile(cheat_in_pieces, fix_in_pieces, config, same_catalogue, counters_in_pieces,
                  statistics, ScanOptions{1, 7});
    fix_in_pieces.Flush();
    FuzzCheck(counters_in_pieces == counters, "the same counters in blocks of 7 bytes");
  }
  FuzzCheck(output_in_pieces == output, "the same corrected file in blocks of 7 bytes");

  const std::vector<std::string> input = fuzz::InputLines(bytes);
  const std::vector<std::string_view> lines = fuzz::OutputLines(output);
  std::size_t next = 0;
  for (const std::string& line : input) {
    while (next < lines.size() && !fuzz::EndsWith(lines[next], line)) ++next;
    FuzzCheck(next < lines.size(), "every input line ends an output line, in order");
    ++next;
  }
  return 0;
}
