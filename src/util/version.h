#pragma once

#include <string_view>

namespace lineward {

// The program's version, as the usage screen, --version and the reports show it.
inline constexpr std::string_view kVersion = "2.2";

}  // namespace lineward
