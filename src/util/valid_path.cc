/*
 * Lets an empty path pass without asking CanMakeCurrent, which decides otherwise.
 */
#include "util/valid_path.h"

#include "platform/files.h"

namespace lineward {

bool IsValidPath(const std::string& path) { return path.empty() || CanMakeCurrent(path); }

}  // namespace lineward
