#include "util/text.h"

namespace lineward {

void UpperCase(std::string& s) {
  for (char& c : s) c = ToUpper(c);
}

void LowerCase(std::string& s) {
  for (char& c : s) c = ToLower(c);
}

std::string Decimal(long long n) { return std::to_string(n); }

}  // namespace lineward
