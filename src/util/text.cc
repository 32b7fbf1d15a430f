#include "util/text.h"

namespace lineward {

void UpperCase(std::string& s) {
  for (char& c : s) c = ToUpper(c);
}

void LowerCase(std::string& s) {
  for (char& c : s) c = ToLower(c);
}

std::string Decimal(long long n) { return std::to_string(n); }

std::string ShowControls(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if ((code < 32 && code != '\t') || code == 127) {
      shown += "\\x";
      shown += kDigits[code >> 4];
      shown += kDigits[code & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace lineward
