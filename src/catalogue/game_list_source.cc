#include "catalogue/game_list_source.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/game_list_reader.h"
#include "catalogue/listing_reader.h"
#include "config/game_list_format.h"
#include "platform/byte_reader.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward {

namespace {

constexpr std::size_t kPieceSize = std::size_t{256} << 10;

// Makes every CR, LF and Ctrl-Z of `text` a blank: a line end inside a
// description would break the line of the missing-games list that shows it,
// and a Ctrl-Z would end the corrected file for whoever reads it next.
void PutOnOneLine(std::string& text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';
  }
}

}  // namespace

void GameListSource::ReadGames(ListingSink& sink) {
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

  // What the sink throws waits until the file has been read to its end: a
  // fault of the file counts first.
  std::exception_ptr sink_failure;
  std::string name, description;
  const std::unique_ptr<GameListReader> reader =
      MakeGameListReader(*format, [&](const ListedGame& game) {
        if (sink_failure) return;
        name.assign(game.name);
        PutOnOneLine(name);
        description.assign(game.description);
        PutOnOneLine(description);
        try {
          sink.TakeGame(name, description);
        } catch (...) {
          sink_failure = std::current_exception();
          return;
        }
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
    throw failed(", line " + Decimal(fault.line()) + ": " + fault.what());
  }
  file->Close();
  if (sink_failure) std::rethrow_exception(sink_failure);
}

void GameListSource::ReadClones(ListingSink& sink) {
  parents_.ForEachParentFirst(
      [&](std::string_view game, std::string_view parent) { sink.TakeClone(game, parent); });
}

}  // namespace lineward
