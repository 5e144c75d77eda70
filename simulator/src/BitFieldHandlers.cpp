// Bits, nibbles and bytes inside registers: BITRD, BITWR, BITMV, NBMV, BYMV, XCHG, SWAP,
// UNIT, DIST, BUNIT and BDIST. Odd codes of a pair are the 32-bit forms. A position or
// count out of range reports ERR and writes nothing; a refused operand sets the
// operand error flag and writes nothing.

#include <array>

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr unsigned kLastBit16 = 15, kLastBit32 = 31;

// BITMV, NBMV, BYMV: field Ns of S into field Nd of D, fields of `unit` bits. S in word 0
// (words 0-1), D in word 1 (2), Ns and Nd in the two words after D.
uint16_t MoveField(unsigned unit) {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  const unsigned top = (wide ? 32 : 16) / unit - 1;
  const int dest = wide ? 2 : 1;
  uint32_t from, to, s;
  if (!ImmediateOrRegister(dest + 1, 0, top, from)) return kNotExecuted;
  if (from > top) return 1;
  if (!ImmediateOrRegister(dest + 2, 0, top, to)) return kNotExecuted;
  if (to > top) return 1;
  if (!ValueOperand(0, 1, wide, s)) return kNotExecuted;
  const int32_t d = OperandCell(dest, wide ? 2 : 1);
  if (d == kNoCell) return kNotExecuted;
  const uint32_t mask = (1u << unit) - 1;
  const uint32_t field = (s >> (from * unit)) & mask;
  const uint32_t old = ReadValue(d, wide);
  WriteValue(d, (old & ~(mask << (to * unit))) | field << (to * unit), wide);
  return 0;
}

// Up to 256 registers from cell, read before anything is written (the blocks of BUNIT
// and BDIST may overlap); one spare entry reads as 0.
using ByteBlock = std::array<uint16_t, 257>;

ByteBlock ReadBlock(int32_t cell, uint32_t count) {
  ByteBlock out{};
  for (uint32_t i = 0; i < count && i < 256; ++i) out[i] = Get16(uint32_t(cell) + 2 * i);
  return out;
}

// BUNIT and BDIST: N (a value in word 0) counts bytes, two to a packed register; the
// source (word 1) and destination (word 2) blocks hold N or (N + 1) / 2 registers. False
// when the instruction does nothing: enable off, N outside 1..256 or a refused operand.
struct BytePacking {
  uint32_t n;
  int32_t source, dest;
};

bool PrepareBytePacking(bool packing, BytePacking& p) {
  if (!Input(0) || !ValueOperand(0, 1, false, p.n) || p.n == 0 || p.n > 256) return false;
  const uint32_t packed = (p.n + 1) / 2;
  p.source = BlockCell(1, 1, packing ? p.n : packed);
  if (p.source == kNoCell) return false;
  p.dest = BlockCell(2, 1, packing ? packed : p.n);
  return p.dest != kNoCell;
}

}  // namespace

// BITRD: S in word 0 (words 0-1), N in word 1 (2); OTB is bit N of S.
uint16_t BitReadFunction() {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  const unsigned top = wide ? kLastBit32 : kLastBit16;
  uint32_t n, s;
  if (!ImmediateOrRegister(wide ? 2 : 1, 0, top, n, wide)) return kNotExecuted;
  if (n > top) return 2;
  if (!ValueOperand(0, 1, wide, s)) return kNotExecuted;
  return uint16_t((s >> n) & 1);
}

// BITWR: bit N (a value in word 0) of D (word 1) := INB; EN is input bit 1.
uint16_t BitWriteFunction() {
  if (!Input(1)) return kNotExecuted;
  const bool wide = Wide();
  uint32_t n;
  if (!ValueOperand(0, 1, false, n)) return kNotExecuted;
  if (n > (wide ? kLastBit32 : kLastBit16)) return 1;
  const int32_t d = OperandCell(1, wide ? 2 : 1);
  if (d == kNoCell) return kNotExecuted;
  const uint32_t bit = 1u << n, old = ReadValue(d, wide);
  WriteValue(d, Input(0) ? old | bit : old & ~bit, wide);
  return 0;
}

uint16_t BitMoveFunction() { return MoveField(1); }
uint16_t NibbleMoveFunction() { return MoveField(4); }
uint16_t ByteMoveFunction() { return MoveField(8); }

// XCHG: exchanges the registers of words 0 and 1.
uint16_t ExchangeFunction() {
  if (!Input(0)) return 0;
  const bool wide = Wide();
  const int32_t a = OperandCell(0, wide ? 2 : 1);
  if (a == kNoCell) return 0;
  const int32_t b = OperandCell(1, wide ? 2 : 1);
  if (b == kNoCell) return 0;
  const uint32_t va = ReadValue(a, wide);
  WriteValue(a, ReadValue(b, wide), wide);
  WriteValue(b, va, wide);
  return 0;
}

// SWAP: exchanges the two bytes of the register of word 0.
uint16_t SwapFunction() {
  if (!Input(0)) return 0;
  const int32_t d = OperandCell(0, 1);
  if (d == kNoCell) return 0;
  const uint16_t v = Get16(uint32_t(d));
  Set16(uint32_t(d), uint16_t(v << 8 | v >> 8));
  return 0;
}

// UNIT: the low nibbles of N registers from S (word 1) packed into D (word 2); N, a value
// in word 0, is 1 to 4.
uint16_t UnitFunction() {
  if (!Input(0)) return kNotExecuted;
  uint32_t n;
  if (!ValueOperand(0, 1, false, n)) return kNotExecuted;
  if (n == 0 || n > 4) return 1;
  const int32_t s = BlockCell(1, 1, n);
  if (s == kNoCell) return kNotExecuted;
  const int32_t d = OperandCell(2, 1);
  if (d == kNoCell) return kNotExecuted;
  uint16_t v = 0;
  for (uint32_t i = 0; i < n; ++i) v = uint16_t(v | (Get16(uint32_t(s) + 2 * i) & 15) << (4 * i));
  Set16(uint32_t(d), v);
  return 0;
}

// DIST: nibble i of S (a value in word 0) into register i of D (word 2), for the N
// registers that N (a value in word 1) names, 1 to 4.
uint16_t DistributeFunction() {
  if (!Input(0)) return kNotExecuted;
  uint32_t s, n;
  if (!ValueOperand(0, 1, false, s) || !ValueOperand(1, 2, false, n)) return kNotExecuted;
  if (n == 0 || n > 4) return 1;
  const int32_t d = BlockCell(2, 1, n);
  if (d == kNoCell) return kNotExecuted;
  for (uint32_t i = 0; i < n; ++i) Set16(uint32_t(d) + 2 * i, uint16_t((s >> (4 * i)) & 15));
  return 0;
}

// BUNIT: the low bytes of N source registers (word 1) packed two to a register into D
// (word 2), the earlier byte high; an odd last byte gets a low byte of 0.
uint16_t ByteUnitFunction() {
  BytePacking p;
  if (!PrepareBytePacking(true, p)) return 0;
  const ByteBlock bytes = ReadBlock(p.source, p.n);
  for (uint32_t j = 0; j < (p.n + 1) / 2; ++j)
    Set16(uint32_t(p.dest) + 2 * j, uint16_t((bytes[2 * j] & 0xFF) << 8 | (bytes[2 * j + 1] & 0xFF)));
  return 0;
}

// BDIST: the bytes of the source registers (word 1), high byte first, one to a register
// into the N registers of D (word 2).
uint16_t ByteDistributeFunction() {
  BytePacking p;
  if (!PrepareBytePacking(false, p)) return 0;
  const ByteBlock words = ReadBlock(p.source, (p.n + 1) / 2);
  for (uint32_t i = 0; i < p.n; ++i) {
    const uint16_t w = words[i / 2];
    Set16(uint32_t(p.dest) + 2 * i, uint16_t(i % 2 ? w & 0xFF : w >> 8));
  }
  return 0;
}

}  // namespace simvane
