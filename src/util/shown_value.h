#pragma once

#include <string>
#include <string_view>

namespace lineward {

// `value` between double quotes as a hint on standard error shows it, so
// that what cannot be seen can be told apart: a control character (the tab
// too), DEL and every byte from 128 up as \xNN, a backslash as \\ and a
// double quote as \". Blanks at either end are named after the quotes:
// "TRUE " (a blank at its end).
std::string ShownValue(std::string_view value);

// "1 character", "0 characters", "11 characters".
std::string Characters(std::size_t count);

}  // namespace lineward
