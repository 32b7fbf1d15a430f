/*
 * Interleaves timed runs of several sides and reduces each side's times to a median; a side that
 * throws, as through MustRun, ends the whole measurement without a result.
 */
#include "rounds.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lineward::bench {

// Sorts its own copy and needs at least one value; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> MediansInTurn(int rounds, const std::vector<std::function<double()>>& sides) {
  for (const auto& side : sides) side();
  std::vector<std::vector<double>> times(sides.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < sides.size(); ++i) {
      // Three sides run as 0 1 2, then 1 2 0, then 2 0 1; times are filed by side, so the medians
      // keep the caller's order.
      const std::size_t side = (i + static_cast<std::size_t>(round)) % sides.size();
      times[side].push_back(sides[side]());
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& side : times) medians.push_back(Median(side));
  return medians;
}

ChildResult MustRun(const ChildCommand& command, int also_accepted) {
  const ChildResult result = RunChild(command);
  // A killed child has exit code -1, so it fails here too.
  if (result.exit_code != 0 && result.exit_code != also_accepted) {
    std::string words;
    for (const std::string& arg : command.argv) words += " " + arg;
    throw std::runtime_error("failed (exit " + std::to_string(result.exit_code) + "):" + words);
  }
  return result;
}

}  // namespace lineward::bench
