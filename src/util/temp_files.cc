#include "util/temp_files.h"

#include "util/hex.h"

namespace lineward {

std::string MakeTempFileName(uint32_t ticks, const std::optional<std::string>& temp) {
  std::string name;
  // One separator whatever TEMP ends with; "dir//x" names the same file.
  if (temp && !temp->empty()) name = *temp + "/";
  name += HexWord(static_cast<uint16_t>(ticks >> 16));
  name += HexWord(static_cast<uint16_t>(ticks & 0xFFFF));
  name += ".TMP";
  return name;
}

}  // namespace lineward
