#include "catalogue/missing_games_report.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace lineward {

namespace {
constexpr std::size_t kNameWidth = 8;
constexpr char kPadding[] = "          ";  // kNameWidth + 2 blanks
}  // namespace

void ReportMissingGames(Catalogue& catalogue, const Settings& settings, TextWriter& fixFile,
                        RunCounters& counters) {
  // One walk of the list: the heading comes before the first wanted game,
  // so nothing is written when none is wanted.
  int64_t wanted = 0;
  catalogue.ForEach([&](const GameEntry& entry) {
    if (!IsWanted(entry.isNeoGeo, settings)) return;
    if (wanted++ == 0) {
      fixFile.WriteLineEnd();
      fixFile.Write("; Missing games : ");
      fixFile.WriteLineEnd();
    }
    fixFile.Write("; ");
    fixFile.Write(entry.name);
    // The name padded to 8 characters (a longer one whole), then the two
    // blanks before "[".
    const std::size_t padding = kNameWidth - std::min(entry.name.size(), kNameWidth);
    fixFile.Write(std::string_view(kPadding).substr(0, padding + 2));
    fixFile.Write("[ ");
    fixFile.Write(entry.description);
    fixFile.Write(" ]");
    fixFile.WriteLineEnd();
  });
  counters.missingGames = wanted;
  if (wanted > 0) catalogue.Clear();
}

}  // namespace lineward
