// Any bytes as a game list file: the first byte picks the format (XML or
// ClrMamePro) and the size of the pieces the rest arrives in. Whatever the
// pieces, the reader hands on the same games, and ends with a fault at the
// same line, as when the whole file arrives at once, and a fault's line
// lies within the file. (expat's reason for a fault may differ with the
// pieces: a byte it cannot take yet is one reason, the same byte among
// others another.)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_list_reader.h"
#include "fuzz_check.h"
#include "util/text.h"

namespace lineward::fuzz {
namespace {

// The number of lines of `bytes`: one more than its line ends.
LINEWARD_FUZZ_CHECK_ONLY std::size_t LineCount(std::string_view bytes) {
  std::size_t lines = 1;
  for (const char c : bytes) lines += c == '\n' || c == '\r' ? 1 : 0;
  return lines;
}

// `game` as one text: its name, then each other field after a NUL.
LINEWARD_FUZZ_CHECK_ONLY std::string GameText(const ListedGame& game) {
  std::string text(game.name);
  for (std::string_view part : {game.description, game.cloneof, game.romof}) {
    text += '\0';
    text += part;
  }
  return text;
}

// The games as text, then the fault as "line N" when there is one; a
// fault's line must lie within the `lines` lines of `bytes`.
LINEWARD_FUZZ_CHECK_ONLY std::vector<std::string> Read(GameListFormat format,
                                                       std::string_view bytes, std::size_t lines,
                                                       std::size_t piece) {
  std::vector<std::string> read;
  const auto reader =
      MakeGameListReader(format, [&](const ListedGame& game) { read.push_back(GameText(game)); });
  try {
    for (std::size_t at = 0; at < bytes.size(); at += piece) reader->Feed(bytes.substr(at, piece));
    reader->Finish();
  } catch (const GameListFault& fault) {
    FuzzCheck(fault.line() >= 1, "a fault's line counts from 1");
    FuzzCheck(static_cast<std::size_t>(fault.line()) <= lines, "a fault's line is in the file");
    read.push_back("line " + Decimal(fault.line()));
  }
  return read;
}

}  // namespace
}  // namespace lineward::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace lineward;
  if (size == 0) return 0;
  const GameListFormat format =
      (data[0] & 1) != 0 ? GameListFormat::kClrMamePro : GameListFormat::kXml;
  const std::size_t piece = 1 + (data[0] >> 1) % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t lines = fuzz::LineCount(bytes);
  const std::vector<std::string> whole = fuzz::Read(format, bytes, lines, bytes.size() + 1);
  fuzz::FuzzCheck(fuzz::Read(format, bytes, lines, piece) == whole,
                  "the pieces give what the whole file gives");
  return 0;
}
