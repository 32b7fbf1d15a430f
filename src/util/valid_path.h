#pragma once

#include <string>

namespace lineward {

// True when `path` is a directory that can be made the current one; an
// empty path counts as a success. Changes nothing.
bool IsValidPath(const std::string& path);

}  // namespace lineward
