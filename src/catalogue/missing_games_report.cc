#include "catalogue/missing_games_report.h"

#include <cstdint>
#include <string>

namespace lineward {

namespace {
constexpr std::size_t kNameWidth = 8;
}  // namespace

void ReportMissingGames(Catalogue& catalogue, const Settings& settings, TextWriter& fixFile,
                        RunCounters& counters) {
  if (catalogue.empty()) return;
  int64_t wanted = 0;
  catalogue.ForEach([&](const GameEntry& entry) {
    if (IsWanted(entry.isNeoGeo, settings)) ++wanted;
  });
  counters.missingGames = wanted;
  if (wanted <= 0) return;

  fixFile.WriteLineEnd();
  fixFile.Write("; Missing games : ");
  fixFile.WriteLineEnd();
  catalogue.ForEach([&](const GameEntry& entry) {
    if (!IsWanted(entry.isNeoGeo, settings)) return;
    fixFile.Write("; ");
    fixFile.Write(entry.name);
    if (entry.name.size() < kNameWidth)
      fixFile.Write(std::string(kNameWidth - entry.name.size(), ' '));
    fixFile.Write("  [ ");
    fixFile.Write(entry.description);
    fixFile.Write(" ]");
    fixFile.WriteLineEnd();
  });
  catalogue.Clear();
}

}  // namespace lineward
