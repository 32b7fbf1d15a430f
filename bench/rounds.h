#pragma once

#include <functional>
#include <vector>

#include "child_run.h"

namespace lineward::bench {

double Median(std::vector<double> values);

// The medians of `sides`, each run `rounds` times after one unmeasured
// round, in turn, the order turned round every round.
std::vector<double> MediansInTurn(int rounds, const std::vector<std::function<double()>>& sides);

// Runs `command`; throws std::runtime_error naming it when it exits with a
// code other than 0 or `also_accepted` (3: a --check that found something).
ChildResult MustRun(const ChildCommand& command, int also_accepted = 0);

}  // namespace lineward::bench
