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
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/listing_reader.h"
#include "check/cheat_file_scanner.h"
#include "config/case_method.h"
#include "fuzz_check.h"
#include "input_block.h"
#include "platform/line_reader.h"
#include "platform/output_stream.h"
#include "report/fix_file_report.h"
#include "report/json_report.h"
#include "report/report_pair.h"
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

// The few games of the catalogue, their descriptions as MAME lists them.
struct FixedGame {
  const char* name;
  const char* description;
  bool neo_geo;
};
constexpr FixedGame kGames[] = {
    {"pacman", "Pac-Man (Midway)", false},
    {"galaga", "Galaga", false},
    {"mslug", "Metal Slug - Super Vehicle-001", true},
    {"kof98", "The King of Fighters '98", true},
    {"1942", "1942 (Revision B)", false},
};

// One fixed configuration, and the descriptions of kGames as the catalogue
// stores them under its settings.
struct Fixture {
  Configuration config;
  std::vector<std::string> descriptions;
};

// The configuration of `variant`.
Configuration VariantConfiguration(const Variant& variant) {
  Configuration config;
  config.settings = variant.settings;
  config.settings.mamePath = "/";
  config.settings.fixName = "CHEAT.FIX";
  ExampleFields(config);
  for (const auto& [number, definition] : variant.fields) config.fieldDefs[number] = definition;
  config.fieldCount = variant.fieldCount;
  return config;
}

// Configuration `choice` (taken modulo their number): the usual one, and
// variants with other marks, case rules, limits, Ignore rules and fields,
// some of them odd but accepted by the configuration reader (equal marks,
// the separator equal to the comment character, blanks as marks). Made
// once: the scan only reads its configuration.
const Fixture& FixedFixture(uint8_t choice) {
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
  static const std::vector<Fixture> kFixtures = [] {
    std::vector<Fixture> fixtures;
    for (const Variant& variant : kVariants) {
      Fixture& fixture = fixtures.emplace_back(Fixture{VariantConfiguration(variant), {}});
      for (const FixedGame& game : kGames) {
        std::string& description = fixture.descriptions.emplace_back(game.description);
        ApplyCaseMethod(description, fixture.config.settings);
      }
    }
    return fixtures;
  }();
  return kFixtures[choice % kFixtures.size()];
}

// Fills `catalogue`, emptied first, with kGames as it stores them under
// the settings of `fixture`.
void FillCatalogue(Catalogue& catalogue, const Fixture& fixture) {
  catalogue.Reset();
  for (std::size_t i = 0; i < std::size(kGames); ++i)
    catalogue.Insert(GameEntry{kGames[i].name, fixture.descriptions[i], kGames[i].neo_geo});
  FuzzCheck(catalogue.size() == std::size(kGames), "the catalogue holds the fixed games alone");
}

// The lines of the corrected file in order; each must end with CR LF.
class OutputLines {
 public:
  explicit OutputLines(std::string_view text) : rest_(text) {}

  // Takes the next line, without its CR LF; false when none is left.
  LINEWARD_FUZZ_CHECK_ONLY bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find("\r\n");
    FuzzCheck(end != std::string_view::npos, "every output line ends with CR LF");
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 2);
    return true;
  }

 private:
  std::string_view rest_;
};

// Every line that the scanner reads from `bytes` (at least one) ends an
// output line of its own, in order, and every output line ends with CR LF.
LINEWARD_FUZZ_CHECK_ONLY void CheckOutput(std::string_view bytes, std::string_view output) {
  LineReader reader(bytes);
  FitBlockToInput(reader);
  OutputLines lines(output);
  std::string line;
  std::string_view output_line;
  do {
    reader.ReadLine(line);
    bool found = false;
    while (!found && lines.Next(output_line)) found = output_line.ends_with(line);
    FuzzCheck(found, "every input line ends an output line, in order");
  } while (!reader.AtEnd());
  while (lines.Next(output_line)) {
  }
}

LINEWARD_FUZZ_CHECK_ONLY void CheckCounters(const RunCounters& counters) {
  FuzzCheck(counters.correctCheats >= 0 && counters.ignoredCheats >= 0 &&
                counters.errorsFound >= 0 && counters.gamesFound >= 0 &&
                counters.unwantedGames >= 0 && counters.badGameNames >= 0,
            "counters never go below zero");
  FuzzCheck(counters.correctCheats + counters.ignoredCheats == counters.totalCheats,
            "every cheat is correct or ignored");
  FuzzCheck(counters.missingGames == 0, "the scan does not count missing games");
}

// Whether `text` is UTF-8: every sequence well formed, no surrogate, no
// overlong form, nothing above U+10FFFF.
LINEWARD_FUZZ_CHECK_ONLY bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace
}  // namespace lineward::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace lineward;
  using fuzz::FuzzCheck;
  if (size == 0) return 0;
  const fuzz::Fixture& fixture = fuzz::FixedFixture(data[0]);
  const Configuration& config = fixture.config;
  // One catalogue for every input, emptied and filled again: it then holds
  // the same games in the same places as a new one, without a new one's
  // allocations. The scan takes games out of it.
  static Catalogue catalogue;
  fuzz::FillCatalogue(catalogue, fixture);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string output;
  TextWriter fix_file(&output);
  FixFileReport fix_report(fix_file, config);
  // The JSON report of the same scan: one valid UTF-8 document whatever the bytes.
  std::string json;
  TextWriter json_out(&json);
  JsonReport json_report(json_out, config);
  ReportPair reports(fix_report, json_report);
  LineReader cheat_file(bytes);
  fuzz::FitBlockToInput(cheat_file);
  RunCounters counters;
  fuzz::NoStatistics statistics;
  try {
    reports.BeginFile(bytes.substr(0, 16));
    ScanCheatFile(cheat_file, reports, config, catalogue, counters, statistics);
    reports.EndFile(counters);
    json_report.Finish();
    FuzzCheck(fuzz::IsUtf8(json), "the JSON report is valid UTF-8");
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
    // A catalogue of its own: the first scan took games out of the other.
    static Catalogue same_catalogue;
    fuzz::FillCatalogue(same_catalogue, fixture);
    TextWriter fix_in_pieces(&output_in_pieces);
    LineReader cheat_in_pieces(bytes);
    RunCounters counters_in_pieces;
    FixFileReport report_in_pieces(fix_in_pieces, config);
    ScanCheatFile(cheat_in_pieces, report_in_pieces, config, same_catalogue, counters_in_pieces,
                  statistics, ScanOptions{1, 7});
    fix_in_pieces.Flush();
    FuzzCheck(counters_in_pieces == counters, "the same counters in blocks of 7 bytes");
  }
  FuzzCheck(output_in_pieces == output, "the same corrected file in blocks of 7 bytes");

  fuzz::CheckOutput(bytes, output);
  return 0;
}
