#pragma once
// Configuration blocks for the tests: plain arrays of 256 bytes.
#include <array>

using Block = std::array<unsigned char, 256>;

inline Block Filled(unsigned char value) {
  Block b;
  b.fill(value);
  return b;
}

// Every input undefined, every output pair unused.
inline Block FreeBlock() { return Filled(0xFF); }
