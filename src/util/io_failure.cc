/*
 * Joins file and reason once, at construction, so what() has nothing left to build.
 */
#include "util/io_failure.h"

#include <cstring>

namespace lineward {

IoFailure::IoFailure(std::string_view file, std::string_view reason) {
  text_.append(file).append(": ").append(reason);
}

// Returned as a copy, since a later strerror call may overwrite its buffer.
std::string SystemReason(int error_number) { return std::strerror(error_number); }

void ThrowIoFailure(std::string_view file, int error_number) {
  throw IoFailure(file, std::strerror(error_number));
}

}  // namespace lineward
