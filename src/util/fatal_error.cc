#include "util/fatal_error.h"

#include "util/text.h"

namespace lineward {

FatalError::FatalError(std::string_view message) : message_(CutString(message)) {}

}  // namespace lineward
