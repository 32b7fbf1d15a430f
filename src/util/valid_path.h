#pragma once

#include <string>

namespace lineward {

// True when `path` is a directory that can be made current, or is empty; changes nothing.
bool IsValidPath(const std::string& path);

}  // namespace lineward
