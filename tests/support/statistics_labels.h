#pragma once

namespace lineward::testing {

// The eight labels of the statistics block as a person sees them, in display
// order, written out here so that tests check the program's texts.
inline constexpr const char* kStatisticsLabels[8] = {
    "       - Games found    : ", "       - Correct cheats : ", "       - Ignored cheats : ",
    "       - Total cheats   : ", "       - Errors found   : ", "       - Unwanted games : ",
    "       - Bad game names : ", "       - Missing games  : ",
};

}  // namespace lineward::testing
