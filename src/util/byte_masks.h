#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/value_tests.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lineward {

// Up to 64 bytes described by bit masks, bit i for byte i: where a byte
// equals a given character, and which bytes belong to each class of the
// value tests (kCharClasses). Found 16 bytes at a time with SSE2 where the
// processor has it, byte by byte elsewhere, so that the callers look at
// every byte once and take no branch per byte. Inline: the callers run
// them for every line.

// The classes of up to 64 bytes, one mask each.
struct ClassMasks {
  uint64_t equal;          // the bytes equal to the character asked for
  uint64_t plain;          // kPlainChar: codes 32 to 127
  uint64_t alphanumeric;   // kAlphanumeric: "-", "_", 0-9, A-Z, a-z
  uint64_t hex_digit;      // kHexDigit: 0-9, A-F, a-f
  uint64_t decimal_digit;  // kDecimalDigit: 0-9
};

namespace byte_masks_detail {

// The bits below `size` (at most 64).
inline uint64_t LowBits(std::size_t size) {
  return size >= 64 ? ~uint64_t{0} : (uint64_t{1} << size) - 1;
}

#if defined(__SSE2__)

inline uint64_t Bits(__m128i selected) {
  return static_cast<uint32_t>(_mm_movemask_epi8(selected));
}

inline __m128i Load16(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Bytes from `low` to `high`, both included, in two steps: adding 128 -
// `low` (modulo 256) moves that range, and no other code, to the lowest
// signed values.
inline __m128i InRange(__m128i v, int low, int high) {
  const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(128 - low)));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + high - low + 1)));
}

inline void AddClasses(ClassMasks& masks, __m128i v, char c, int shift) {
  const __m128i digit = InRange(v, '0', '9');
  // Setting bit 5 folds A-Z onto a-z and moves no other code into a-z.
  const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i letter = InRange(folded, 'a', 'z');
  const __m128i hex_letter = InRange(folded, 'a', 'f');
  const __m128i dash_or_underscore =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
  masks.equal |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))) << shift;
  // Signed, codes 128 to 255 are below 0: above 31 is exactly 32 to 127.
  masks.plain |= Bits(_mm_cmpgt_epi8(v, _mm_set1_epi8(31))) << shift;
  masks.alphanumeric |= Bits(_mm_or_si128(_mm_or_si128(digit, letter), dash_or_underscore))
                        << shift;
  masks.hex_digit |= Bits(_mm_or_si128(digit, hex_letter)) << shift;
  masks.decimal_digit |= Bits(digit) << shift;
}

#endif

}  // namespace byte_masks_detail

// The bytes of `bytes[0, 64)` equal to `c`; all 64 must be readable.
inline uint64_t EqualMask64(const char* bytes, char c) {
#if defined(__SSE2__)
  using namespace byte_masks_detail;
  const __m128i wanted = _mm_set1_epi8(c);
  uint64_t mask = 0;
  for (int chunk = 0; chunk < 4; ++chunk) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * chunk));
    mask |= Bits(_mm_cmpeq_epi8(v, wanted)) << (16 * chunk);
  }
  return mask;
#else
  uint64_t mask = 0;
  for (std::size_t i = 0; i < 64; ++i) mask |= uint64_t{bytes[i] == c} << i;
  return mask;
#endif
}

// The classes of the 64 bytes of `line` from `at` on (fewer at the end of
// the line), and the bytes equal to `c`: bit i stands for line[at + i].
// `at` is a multiple of 64 below `size`, the line's length. Bits past the
// line's end are 0 in every mask. Nothing outside the line is read.
inline ClassMasks FindClasses(const char* line, std::size_t size, std::size_t at, char c) {
  using namespace byte_masks_detail;
  const std::size_t count = size - at < 64 ? size - at : 64;
  ClassMasks masks{};
#if defined(__SSE2__)
  const std::size_t whole = count / 16 * 16;
  for (std::size_t chunk = 0; chunk < whole; chunk += 16)
    AddClasses(masks, Load16(line + at + chunk), c, static_cast<int>(chunk));
  if (whole < count) {
    if (size >= 16) {
      // The 16 bytes that end where these end, read again in part: their
      // bits are the same either way. They may begin before `at`.
      ClassMasks last{};
      AddClasses(last, Load16(line + at + count - 16), c, 0);
      const auto place = [&](uint64_t bits) {
        return count >= 16 ? bits << (count - 16) : bits >> (16 - count);
      };
      masks.equal |= place(last.equal);
      masks.plain |= place(last.plain);
      masks.alphanumeric |= place(last.alphanumeric);
      masks.hex_digit |= place(last.hex_digit);
      masks.decimal_digit |= place(last.decimal_digit);
    } else {
      // A line shorter than 16 bytes: a copy of it with zeros after it.
      alignas(16) char copy[16] = {};
      std::memcpy(copy, line, size);
      AddClasses(masks, Load16(copy), c, 0);
      masks.equal &= LowBits(size);
    }
  }
#else
  for (std::size_t i = 0; i < count; ++i) {
    const char byte = line[at + i];
    const uint8_t classes = kCharClasses[static_cast<unsigned char>(byte)];
    masks.equal |= uint64_t{byte == c} << i;
    masks.plain |= uint64_t{(classes & kPlainChar) != 0} << i;
    masks.alphanumeric |= uint64_t{(classes & kAlphanumeric) != 0} << i;
    masks.hex_digit |= uint64_t{(classes & kHexDigit) != 0} << i;
    masks.decimal_digit |= uint64_t{(classes & kDecimalDigit) != 0} << i;
  }
#endif
  return masks;
}

}  // namespace lineward
