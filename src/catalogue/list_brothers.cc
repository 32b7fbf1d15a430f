#include "catalogue/list_brothers.h"

namespace lineward {

namespace {

// The next word of `line` from `at` on, `at` moved past it; empty at the end.
std::string_view NextWord(std::string_view line, std::size_t& at) {
  at = line.find_first_not_of(' ', at);
  if (at == std::string_view::npos) {
    at = line.size();
    return {};
  }
  const std::size_t end = std::min(line.find(' ', at), line.size());
  const std::string_view word = line.substr(at, end - at);
  at = end;
  return word;
}

}  // namespace

std::optional<ListBrothersLine> ParseListBrothersLine(std::string_view line) {
  std::size_t at = 0;
  NextWord(line, at);  // the source file
  const std::string_view game = NextWord(line, at);
  const std::string_view parent = NextWord(line, at);
  if (parent.empty() || !NextWord(line, at).empty()) return std::nullopt;
  return ListBrothersLine{game, parent};
}

}  // namespace lineward
