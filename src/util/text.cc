#include "util/text.h"

namespace lineward {

// Without a branch per character, so that the compiler can change many at
// once.
void UpperCase(std::string& s) {
  for (char& c : s) c = static_cast<char>(c - (c >= 'a' && c <= 'z' ? 'a' - 'A' : 0));
}

void LowerCase(std::string& s) {
  for (char& c : s) c = static_cast<char>(c + (c >= 'A' && c <= 'Z' ? 'a' - 'A' : 0));
}

std::string CutString(std::string_view s, std::size_t capacity) {
  return std::string(s.substr(0, capacity));
}

void AppendCut(std::string& s, std::string_view piece) {
  if (s.size() >= kMaxString) return;
  s.append(piece.substr(0, kMaxString - s.size()));
}

std::string Decimal(long long n) { return std::to_string(n); }

}  // namespace lineward
