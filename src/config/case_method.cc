#include "config/case_method.h"

#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {
namespace {

// The case method in force: FixCase under SectionCase, upper case without it.
char CaseRule(const Settings& settings) {
  const char rule = settings.sectionCase ? settings.fixCase : 'U';
  if (rule != 'L' && rule != 'M' && rule != 'U') {
    throw FatalError("Unhandled case method.", {std::string("FixCase is \"") + settings.fixCase +
                                                "\"; L, M and U are the case methods"});
  }
  return rule;
}

// `c` under the case method `rule`: only the ASCII letters change.
char InCase(char c, char rule) {
  if (rule == 'U') return ToUpper(c);
  if (rule == 'L') return ToLower(c);
  return c;
}

}  // namespace

void ApplyCaseMethod(std::string& description, const Settings& settings) {
  // One loop per rule, so that each is a plain pass over the bytes.
  switch (CaseRule(settings)) {
    case 'U':
      UpperCase(description);
      break;
    case 'L':
      LowerCase(description);
      break;
    default:
      break;
  }
}

bool SameUnderCaseMethod(std::string_view text, std::string_view expected,
                         const Settings& settings) {
  const char rule = CaseRule(settings);
  if (text.size() != expected.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (InCase(text[i], rule) != expected[i]) return false;
  return true;
}

}  // namespace lineward
