#pragma once
// Operand access of function instructions: operand words of the current instruction,
// register references into the register image, and the range checks of indexed
// references. A cell is an offset into the register image; kNoCell means "refused".

#include <array>
#include <cstdint>

#include "Core.h"

namespace simvane {

inline constexpr int32_t kNoCell = -1;

enum Region : uint16_t {
  kRegionR = 0,
  kRegionD = 1,
  kRegionSpecialR = 2,
  kRegionR5000 = 3,
  kRegionT = 4,
  kRegionC = 5,
  kRegionC32 = 6,
  kRegionBitWord = 7,
  kRegionV = 9,
  kRegionZ = 10,
  kRegionPointer = 11,
  kRegionNone = 99
};

struct RegRef {
  uint16_t region;
  uint16_t index;
};

// Region code and index of a register-reference word.
RegRef DecodeRegRef(uint16_t w);

// An operand word as the pre-decoder works it out once: its region and index and, for
// a plain reference, its cell. An indexed reference is resolved at each execution
// (its cell depends on the index registers), a word without a cell is refused then.
inline constexpr int32_t kIndexedCell = -2;
struct DecodedOperand {
  uint16_t word;
  uint16_t region;
  uint16_t index;
  int32_t cell;  // the cell, kIndexedCell, or kNoCell
};
DecodedOperand DecodeOperand(uint16_t w);

// Cell of a reference word; sets LastRegion and LastRegIndex. Refuses (kNoCell and the
// operand error flag) words without a cell and indexed references out of range.
int32_t RegAddr(uint16_t w);
// CheckIndexedRef of an operand word.
int CheckIndexedWord(uint16_t w, int width);
// 1 when R number n cannot start an access of width + 1 words.
int CheckRNumber(int n, int width);
int32_t FRegAddr(uint32_t a);

inline void SetOperandError() { SetBit(kM1969, true); }

// Operand i as the pre-decoder left it; null when the instruction runs from the code.
inline const DecodedOperand* DecodedOperandAt(int i) {
  const EngineState& e = gEngine;
  return unsigned(i) < e.operandCount ? &e.operands[i] : nullptr;
}

// Operand word i of the current instruction (big-endian, after the 2-byte head).
inline uint16_t OperandWord(int i) {
  if (const DecodedOperand* d = DecodedOperandAt(i)) return d->word;
  return ReadWordBE(gEngine.headPc + 2 + 2 * uint32_t(i));
}
inline uint32_t OperandDWord(int i) { return uint32_t(OperandWord(i)) << 16 | OperandWord(i + 1); }
// 1 when the head word marks the operand as constant (mask 1: 0x0100, 2: 0x0200, 3: either).
inline bool IsConstOperand(unsigned mask) { return (gEngine.headWord & (mask << 8)) != 0; }

// RegAddr of operand word i; a plain reference decoded before gives its cell at once.
inline int32_t OperandAddr(int i) {
  const DecodedOperand* d = DecodedOperandAt(i);
  if (!d || d->cell == kIndexedCell) return RegAddr(OperandWord(i));
  if (d->cell == kNoCell) {
    SetOperandError();
    return kNoCell;
  }
  Set16(kLastRegion, d->region);
  Set16(kLastRegIndex, d->index);
  return d->cell;
}

// 0 = usable, 1 = refused; width 0-3 = an access of 1-4 words. A decoded plain
// reference was checked when it was decoded.
inline int CheckIndexedRef(int i, int width) {
  if (const DecodedOperand* d = DecodedOperandAt(i); d && d->cell != kIndexedCell)
    return d->cell == kNoCell ? 1 : 0;
  return CheckIndexedWord(OperandWord(i), width);
}
inline int CheckWordOperand(int i, unsigned mask) { return IsConstOperand(mask) ? 0 : CheckIndexedRef(i, 0); }
inline int CheckDWordOperand(int i, unsigned mask) {
  return IsConstOperand(mask) ? 0 : CheckIndexedRef(i + 1, 1);
}

// A block of `bytes` bytes from cell stays inside the register image; otherwise the
// operand error flag is set and false returned.
inline bool CellFits(int32_t cell, uint32_t bytes) {
  if (cell >= 0 && uint32_t(cell) + bytes <= kRegImageSize) return true;
  SetOperandError();
  return false;
}

// Checked cell access: a refused or out-of-image cell reads 0 and is not written.
inline uint16_t ReadCell16(int32_t cell) { return CellFits(cell, 2) ? Get16(uint32_t(cell)) : 0; }
inline uint32_t ReadCell32(int32_t cell) { return CellFits(cell, 4) ? Get32(uint32_t(cell)) : 0; }
inline void WriteCell16(int32_t cell, uint16_t v) {
  if (CellFits(cell, 2)) Set16(uint32_t(cell), v);
}
inline void WriteCell32(int32_t cell, uint32_t v) {
  if (CellFits(cell, 4)) Set32(uint32_t(cell), v);
}

inline uint16_t GetWordOperand(int i, unsigned mask) {
  return IsConstOperand(mask) ? OperandWord(i) : ReadCell16(OperandAddr(i));
}
inline uint32_t GetDWordOperand(int i, unsigned mask) {
  return IsConstOperand(mask) ? OperandDWord(i) : ReadCell32(OperandAddr(i + 1));
}
inline uint16_t GetRegWord(int i) { return ReadCell16(OperandAddr(i)); }
inline uint32_t GetRegDWord(int i) { return ReadCell32(OperandAddr(i + 1)); }
inline uint16_t GetCountOperand(int i) {
  const uint16_t w = OperandWord(i);
  return w <= 255 ? uint16_t(w + 1) : ReadCell16(OperandAddr(i));
}

// Segment pattern of a hex digit for the 7-segment conversion (segment a in bit 6).
inline constexpr std::array<uint8_t, 16> kSevenSegment = {0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B, 0x5F, 0x72,
                                                          0x7F, 0x7B, 0x77, 0x1F, 0x4E, 0x3D, 0x4F, 0x47};
inline constexpr uint8_t SevenSegPattern(unsigned n) { return kSevenSegment[n & 15]; }

}  // namespace simvane
