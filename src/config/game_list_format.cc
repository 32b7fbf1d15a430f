#include "config/game_list_format.h"

#include "util/text.h"

namespace lineward {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// `text` without the blanks and byte order marks at its start.
std::string_view SkipLeadingBlanks(std::string_view text) {
  while (!text.empty()) {
    if (IsBlank(text.front())) {
      text.remove_prefix(1);
    } else if (text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
    } else {
      break;
    }
  }
  return text;
}

// Where the first `close` after `from` ends, or npos.
std::size_t After(std::string_view text, std::size_t from, std::string_view close) {
  const std::size_t at = text.find(close, from);
  return at == std::string_view::npos ? at : at + close.size();
}

// Where a <!DOCTYPE ...> declaration that starts at `from` ends, or npos:
// its internal subset in brackets may hold quoted strings, comments and
// declarations of its own, each of which may hold a ">".
std::size_t AfterDoctype(std::string_view text, std::size_t from) {
  bool in_subset = false;
  std::size_t at = from + 2;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"' || c == '\'') {
      at = text.find(c, at + 1);
      if (at == std::string_view::npos) return at;
      ++at;
    } else if (text.substr(at).starts_with("<!--")) {
      at = After(text, at + 4, "-->");
      if (at == std::string_view::npos) return at;
    } else if (c == '[') {
      in_subset = true;
      ++at;
    } else if (c == ']') {
      in_subset = false;
      ++at;
    } else if (c == '>' && !in_subset) {
      return at + 1;
    } else {
      ++at;
    }
  }
  return std::string_view::npos;
}

// The name of the root element of the XML text `text`, which begins with
// "<"; nullopt when it does not begin within `text`.
std::optional<std::string_view> RootElement(std::string_view text) {
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size() || text[at] != '<') return std::nullopt;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<?")) {
      at = After(text, at + 2, "?>");
    } else if (rest.starts_with("<!--")) {
      at = After(text, at + 4, "-->");
    } else if (rest.starts_with("<!")) {
      at = AfterDoctype(text, at);
    } else {
      const std::size_t end = rest.find_first_of(" \t\r\n/>", 1);
      if (end == std::string_view::npos) return std::nullopt;
      return rest.substr(1, end - 1);
    }
    if (at == std::string_view::npos) return std::nullopt;
  }
}

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// True when `text` begins like a ClrMamePro DAT: a word, blanks, "(".
bool BeginsWithBlock(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsWordCharacter(text[at])) ++at;
  if (at == 0) return false;
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at < text.size() && text[at] == '(';
}

}  // namespace

bool IsGameListName(std::string_view name) {
  if (name.size() < 4) return false;
  std::string extension(name.substr(name.size() - 4));
  LowerCase(extension);
  return extension == ".xml" || extension == ".dat";
}

std::optional<GameListFormat> SniffGameListFormat(std::string_view start, std::string* reason) {
  const std::string_view text = SkipLeadingBlanks(start);
  std::string why;
  if (text.empty()) {
    why = "it holds no game list (it is empty or blank)";
  } else if (text.front() == '<') {
    const std::optional<std::string_view> root = RootElement(text);
    if (root && (*root == "datafile" || *root == "mame")) return GameListFormat::kXml;
    why = root ? "it is XML whose root element is <" + std::string(*root) +
                     ">, not <datafile> or <mame>"
               : "it looks like XML, but no root element begins in its first " +
                     Decimal(kGameListSniffBytes >> 10) + " KB";
  } else if (BeginsWithBlock(text)) {
    return GameListFormat::kClrMamePro;
  } else {
    why =
        "it is neither an XML game list nor a ClrMamePro DAT (it begins with neither \"<\" nor a "
        "block such as \"game (\")";
  }
  if (reason != nullptr) *reason = why;
  return std::nullopt;
}

}  // namespace lineward
