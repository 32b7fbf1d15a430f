#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lineward {

// The kinds of game list file that a MAMEExe entry may name instead of a
// program: an XML game list (a Logiqx datafile, or MAME's own -listxml) and
// a ClrMamePro text DAT.
enum class GameListFormat { kXml, kClrMamePro };

// How many bytes from the start of a file SniffGameListFormat needs at most:
// enough for the document type declaration MAME writes ahead of its games.
inline constexpr std::size_t kGameListSniffBytes = std::size_t{256} << 10;

// True when the MAMEExe entry `name` names a game list file, read instead
// of run: it ends in ".xml" or ".dat", in any case.
bool IsGameListName(std::string_view name);

// The format of a game list whose first bytes are `start` (up to
// kGameListSniffBytes of them). Blank lines and UTF-8 byte order marks
// ahead of the first character are passed over. XML needs the root element
// <datafile> or <mame>; a ClrMamePro DAT begins with a word and "(". Returns
// nullopt when it is neither, and then sets `reason`, when given, to say why.
std::optional<GameListFormat> SniffGameListFormat(std::string_view start,
                                                  std::string* reason = nullptr);

}  // namespace lineward
