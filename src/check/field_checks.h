#pragma once

#include <string>
#include <string_view>

#include "config/settings.h"
#include "util/run_counters.h"
#include "util/value_tests.h"

namespace lineward {

// Takes the text before the first `separator` (or all) off `rest`, with that separator.
std::string_view NextField(std::string_view& rest, char separator);
// The same, with the classes of the field's characters.
ClassifiedValue NextClassifiedField(std::string_view& rest, char separator);

// Appends a message per failed test of `definition`; counts all but the missing field.
void CheckField(std::string_view value, const FieldDef& definition, RunCounters& counters,
                std::string& messages);

// True when `value` passes every test of `definition` for certain, as most
// fields do; false means that CheckField has to decide. Exposed for testing.
bool SurelyPasses(const ClassifiedValue& value, const FieldDef& definition);

// Checks the first `fieldCount` fields of `line`; true when the Ignore rule matched.
bool CheckCheatLine(std::string_view line, const Configuration& config, RunCounters& counters,
                    std::string& messages);

}  // namespace lineward
