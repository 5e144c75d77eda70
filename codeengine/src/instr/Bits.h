#pragma once
// Small bit and range helpers shared by the decoder, the compiler and the tables.

#include <cstdint>

namespace quillcore {

constexpr bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

constexpr bool Bit(uint16_t bits, int n) { return (bits >> n) & 1; }

constexpr void SetBit(uint16_t& bits, int n, bool on) {
  bits = on ? uint16_t(bits | (1u << n)) : uint16_t(bits & ~(1u << n));
}

// Moves bit `from` to bit `to`; the source bit is cleared.
constexpr void MoveBit(uint16_t& bits, int from, int to) {
  const bool v = Bit(bits, from);
  SetBit(bits, from, false);
  SetBit(bits, to, v);
}

// Shifts bits first..last up by one place; bit first is cleared.
constexpr void ShiftBitsUp(uint16_t& bits, int first, int last) {
  for (int n = last; n >= first; --n) SetBit(bits, n + 1, Bit(bits, n));
  SetBit(bits, first, false);
}

// Sets or clears the bits of mask in a flag byte.
constexpr void SetFlags(uint8_t& field, uint8_t mask, bool on) {
  field = on ? uint8_t(field | mask) : uint8_t(field & ~mask);
}

// A word of two bytes: high byte first.
constexpr uint16_t PackBytes(int high, int low) { return uint16_t(((high & 0xFF) << 8) | (low & 0xFF)); }

}  // namespace quillcore
