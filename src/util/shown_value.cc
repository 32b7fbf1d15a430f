/*
 * Quotes a value with its unseen bytes escaped, then counts the blanks at either end and names
 * them after the closing quote.
 */
#include "util/shown_value.h"

namespace lineward {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// "a blank" or "3 blanks".
std::string Blanks(std::size_t count) {
  return count == 1 ? "a blank" : std::to_string(count) + " blanks";
}

}  // namespace

std::string ShownValue(std::string_view value) {
  std::string shown = "\"";
  for (const char c : value) {
    // Unsigned, because a negative char would index the digit table out of range.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code >= 127) {
      shown += "\\x";
      shown += kHexDigits[code >> 4];
      shown += kHexDigits[code & 0xF];
    } else if (c == '\\' || c == '"') {
      shown += '\\';
      shown += c;
    } else {
      shown += c;
    }
  }
  shown += '"';
  const std::size_t first = value.find_first_not_of(' ');
  // Empty or all blanks: returning here keeps one run from being counted at both ends.
  if (first == std::string_view::npos) {
    if (!value.empty()) shown += " (only " + Blanks(value.size()) + ")";
    return shown;
  }
  // Two blanks, "a" and one blank: size 4, last non-blank at 2, so 4 - 1 - 2 = 1.
  const std::size_t trailing = value.size() - 1 - value.find_last_not_of(' ');
  if (first > 0 && trailing > 0) {
    shown += " (" + Blanks(first) + " at its start, " + Blanks(trailing) + " at its end)";
  } else if (first > 0) {
    shown += " (" + Blanks(first) + " at its start)";
  } else if (trailing > 0) {
    shown += " (" + Blanks(trailing) + " at its end)";
  }
  return shown;
}

std::string Characters(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

}  // namespace lineward
