#include "catalogue/game_list_file.h"

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/game_list_reader.h"
#include "catalogue/listing_parser.h"
#include "catalogue/listing_reader.h"
#include "config/game_list_format.h"
#include "platform/byte_reader.h"
#include "util/fatal_error.h"

namespace lineward {

namespace {

constexpr std::size_t kPieceSize = std::size_t{256} << 10;

// `text` with every CR, LF and Ctrl-Z made a blank: a line end inside a
// description would break the line of the missing-games list that shows it,
// and a Ctrl-Z would end the corrected file for whoever reads it next.
std::string_view OnOneLine(std::string_view text, std::string& buffer) {
  if (text.find_first_of("\r\n\x1A") == std::string_view::npos) return text;
  buffer.assign(text);
  for (char& c : buffer) {
    if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';
  }
  return buffer;
}

}  // namespace

void GameListFile::ReadGames(Catalogue& catalogue, const Settings& settings, std::size_t capacity) {
  const auto failed = [&](const std::string& where_and_why) {
    return FatalError("Could not execute MAME.", {"the game list " + path_ + where_and_why});
  };
  std::string reason;
  const std::unique_ptr<ByteReader> file = ByteReader::Open(path_, reason);
  if (file == nullptr) throw failed(": cannot be opened: " + reason);

  std::vector<char> piece(kPieceSize);
  std::size_t size = 0;
  // The format is told from the start of the file, as the executable test
  // told it.
  while (size < kGameListSniffBytes) {
    const std::size_t got = file->Read(piece.data() + size, piece.size() - size);
    if (got == 0) break;
    size += got;
  }
  const std::optional<GameListFormat> format =
      SniffGameListFormat(std::string_view(piece.data(), size), &reason);
  if (!format) throw failed(": " + reason);

  std::string name_buffer, description_buffer, made;
  const std::unique_ptr<GameListReader> reader =
      MakeGameListReader(*format, [&](const ListedGame& game) {
        const std::string_view name = OnOneLine(game.name, name_buffer);
        TakeListFullGame(catalogue, CatalogueName(name),
                         OnOneLine(game.description, description_buffer), settings, capacity, made);
        if (!game.cloneof.empty()) {
          parents_.Add(game.name, game.cloneof);
        } else if (game.romof == kNeoGeoParent) {
          parents_.Add(game.name, kNeoGeoParent);
        }
      });
  try {
    while (size > 0) {
      reader->Feed(std::string_view(piece.data(), size));
      size = file->Read(piece.data(), piece.size());
    }
    reader->Finish();
  } catch (const GameListFault& fault) {
    throw failed(", line " + std::to_string(fault.line()) + ": " + fault.what());
  }
  file->Close();
}

void GameListFile::ReadClones(Catalogue& catalogue) const {
  parents_.ForEachParentFirst([&](std::string_view game, std::string_view parent) {
    TakeClonesLine(catalogue, game, parent);
  });
}

}  // namespace lineward
