#pragma once

#include <cstdint>
#include <string>

namespace lineward {

// Two upper-case hexadecimal digits of `b`, the high nibble first.
std::string HexByte(uint8_t b);

// Four upper-case hexadecimal digits of `w`: HexByte of the high byte, then
// of the low byte.
std::string HexWord(uint16_t w);

}  // namespace lineward
