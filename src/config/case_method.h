#pragma once

#include <string>
#include <string_view>

#include "config/settings.h"

namespace lineward {

// Sets the case of `description` by SectionCase and FixCase, the rule by
// which the catalogue stores descriptions and section headers are compared
// with them: 'L' lower, 'U' upper, 'M' as written when SectionCase is on,
// upper case when it is off. Throws FatalError("Unhandled case method.")
// for another FixCase under SectionCase.
void ApplyCaseMethod(std::string& description, const Settings& settings);

// True when `text` with ApplyCaseMethod's rule applied equals `expected`;
// `text` is neither changed nor copied. Throws as ApplyCaseMethod does.
bool SameUnderCaseMethod(std::string_view text, std::string_view expected,
                         const Settings& settings);

}  // namespace lineward
