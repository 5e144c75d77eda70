#pragma once
// The one pair of helpers through which code words are read and written.
// Code words are 16-bit, high byte first in memory.

#include <cstdint>

namespace quillcore {

inline uint16_t ReadWordBE(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline void WriteWordBE(uint8_t* p, uint16_t word) {
  p[0] = static_cast<uint8_t>(word >> 8);
  p[1] = static_cast<uint8_t>(word & 0xFF);
}

}  // namespace quillcore
