/*
 * Turns numbers into fixed-width hexadecimal by table lookup per nibble, keeping leading zeros: 10
 * gives "0A".
 */
#include "util/hex.h"

namespace lineward {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
}  // namespace

std::string HexByte(uint8_t b) { return {kHexDigits[b >> 4], kHexDigits[b & 15]}; }

std::string HexWord(uint16_t w) {
  return HexByte(static_cast<uint8_t>(w >> 8)) + HexByte(static_cast<uint8_t>(w & 255));
}

}  // namespace lineward
