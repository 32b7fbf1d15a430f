#include "config/case_method.h"

#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

void ApplyCaseMethod(std::string& description, const Settings& settings) {
  if (!settings.sectionCase) {
    UpperCase(description);
    return;
  }
  switch (settings.fixCase) {
    case 'L':
      LowerCase(description);
      return;
    case 'U':
      UpperCase(description);
      return;
    case 'M':
      return;
    default:
      throw FatalError("Unhandled case method.", {std::string("FixCase is \"") + settings.fixCase +
                                                  "\"; L, M and U are the case methods"});
  }
}

}  // namespace lineward
