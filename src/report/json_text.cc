#include "report/json_text.h"

#include <array>
#include <cstddef>

#include "util/text.h"

namespace lineward {

namespace {

// The length of the UTF-8 sequence that begins `bytes` (1 to 4), or 0 when
// none does: a stray continuation byte, an overlong form, a surrogate, a
// code point above U+10FFFF, or a sequence cut short.
std::size_t Utf8SequenceLength(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char lowest = 0x80, highest = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lowest = 0xA0;
    if (lead == 0xED) highest = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < lowest || byte(1) > highest) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// The bytes that a JSON string holds as they are: printable ASCII but the
// quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (std::size_t code = 0x20; code < 0x7F; ++code) plain[code] = code != '"' && code != '\\';
  return plain;
}();

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  while (!bytes.empty()) {
    // Most text is printable ASCII that needs no escape: in one piece.
    std::size_t plain = 0;
    while (plain < bytes.size() && kPlain[static_cast<unsigned char>(bytes[plain])]) ++plain;
    out.append(bytes.substr(0, plain));
    bytes.remove_prefix(plain);
    if (bytes.empty()) break;
    const std::size_t length = Utf8SequenceLength(bytes);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      bytes.remove_prefix(1);
      continue;
    }
    const char c = bytes.front();
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (code < 0x20 || code == 0x7F) {
      out += "\\u00";
      out += kDigits[code >> 4];
      out += kDigits[code & 15];
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  out += '"';
}

void AppendJsonMember(std::string& out, std::string_view key, std::string_view text) {
  AppendJsonString(out, key);
  out += ':';
  AppendJsonString(out, text);
}

void AppendJsonMember(std::string& out, std::string_view key, int64_t number) {
  AppendJsonString(out, key);
  out += ':';
  out += Decimal(number);
}

std::string JsonCounters(const RunCounters& counters) {
  std::string out = "{";
  const auto member = [&out](std::string_view key, int64_t value) {
    if (out.size() > 1) out += ',';
    AppendJsonMember(out, key, value);
  };
  member("gamesFound", counters.gamesFound);
  member("correctCheats", counters.correctCheats);
  member("ignoredCheats", counters.ignoredCheats);
  member("totalCheats", counters.totalCheats);
  member("errorsFound", counters.errorsFound);
  member("unwantedGames", counters.unwantedGames);
  member("badGameNames", counters.badGameNames);
  member("missingGames", counters.missingGames);
  out += '}';
  return out;
}

}  // namespace lineward
