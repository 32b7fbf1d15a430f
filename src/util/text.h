#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lineward {

// `c` with an ASCII letter a-z made A-Z; any other byte as it is. Without
// a branch, so that a loop over many characters can change them at once.
inline char ToUpper(char c) {
  return static_cast<char>(c - (c >= 'a' && c <= 'z' ? 'a' - 'A' : 0));
}
// `c` with an ASCII letter A-Z made a-z; any other byte as it is.
inline char ToLower(char c) {
  return static_cast<char>(c + (c >= 'A' && c <= 'Z' ? 'a' - 'A' : 0));
}

// Changes the ASCII letters a-z to A-Z in place; no other byte changes.
void UpperCase(std::string& s);
// Changes the ASCII letters A-Z to a-z in place; no other byte changes.
void LowerCase(std::string& s);

// Decimal text of `n`: a minus sign when negative, no leading zeros.
std::string Decimal(long long n);
// The same appended to `out`, with no string of its own.
void AppendDecimal(std::string& out, long long n);

// `text` with its control characters (codes 0 to 31 but the tab, and 127)
// shown as \xNN, so that text from a file cannot drive a terminal.
std::string ShowControls(std::string_view text);
// The same appended to `out`.
void AppendShowingControls(std::string& out, std::string_view text);

}  // namespace lineward
