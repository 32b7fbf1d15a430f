/*
 * Picks the reader for a format that is already known and moves the sink into it; a format other
 * than XML gets the ClrMamePro reader.
 */
#include "catalogue/game_list_reader.h"

#include "catalogue/clrmamepro_reader.h"
#include "catalogue/xml_game_list_reader.h"

namespace lineward {

std::unique_ptr<GameListReader> MakeGameListReader(GameListFormat format, GameSink sink) {
  switch (format) {
    case GameListFormat::kXml:
      return std::make_unique<XmlGameListReader>(std::move(sink));
    case GameListFormat::kClrMamePro:
      break;
  }
  return std::make_unique<ClrMameProReader>(std::move(sink));
}

}  // namespace lineward
