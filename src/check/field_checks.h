#pragma once

#include <string>
#include <string_view>

#include "config/settings.h"
#include "util/run_counters.h"

namespace lineward {

// The next field of `rest`: its text before the first `separator`, or all of
// it when there is none. `rest` loses the field and that separator, so once
// it is used up every further call gives the empty field.
std::string_view NextField(std::string_view& rest, char separator);

// Runs the tests of `definition` on `value` in their fixed order (length,
// bad characters, type, alphanumeric, missing) and appends one message per
// failure to `messages`. Every failure but the missing field is counted in
// `counters.errorsFound`.
void CheckField(std::string_view value, const FieldDef& definition, RunCounters& counters,
                std::string& messages);

// Splits the cheat line `line` into its first `fieldCount` fields (missing
// ones are empty), checks each against its definition and appends the
// messages to `messages`, without a line end. True when the Ignore rule
// matched: field `ignoreField` equals `ignoreValue` byte for byte.
bool CheckCheatLine(std::string_view line, const Configuration& config, RunCounters& counters,
                    std::string& messages);

}  // namespace lineward
