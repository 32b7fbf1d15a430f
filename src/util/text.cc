#include "util/text.h"

namespace lineward {

void UpperCase(std::string& s) {
  for (char& c : s) c = ToUpper(c);
}

void LowerCase(std::string& s) {
  for (char& c : s) c = ToLower(c);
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
