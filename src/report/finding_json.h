#pragma once

#include <string>

#include "check/finding.h"
#include "config/settings.h"

namespace lineward {

// Appends the members that carry the details of `finding`'s kind, each
// after a comma: "field" for a field finding; "game" and "sectionGame" for a
// misplaced line; "game", "header" and "description" for a header;
// "suggestions" and "earlierSection" for an unknown game; "option" for an
// unwanted game; "cheats" and "maxCheatByGame" for too many cheats.
void AppendFindingDetails(std::string& out, const Finding& finding, const Configuration& config);

}  // namespace lineward
