/*
 * Holds an error's message and its ordered hints, which can still grow after construction.
 */
#include "util/fatal_error.h"

#include <utility>

namespace lineward {

FatalError::FatalError(std::string_view message, std::vector<std::string> hints)
    : message_(message), hints_(std::move(hints)) {}

FatalError& FatalError::AddHint(std::string hint) {
  hints_.push_back(std::move(hint));
  return *this;
}

FatalError& FatalError::AddHintFirst(std::string hint) {
  // With repeated calls the latest hint stands first.
  hints_.insert(hints_.begin(), std::move(hint));
  return *this;
}

}  // namespace lineward
