#pragma once
// Small helpers shared by the function-instruction handlers.

#include <cstdint>

#include "Core.h"
#include "Handlers.h"
#include "Operands.h"

namespace simvane {

// Input bit of the function box (bit 0 = last input, the enable input highest).
inline bool Input(unsigned bit) { return (gEngine.powerStack >> bit) & 1; }

inline void SetVarLength(uint16_t bytes) { Set16(kVarLength, bytes); }

// A refused operand: the operand error flag, and the given result.
inline uint16_t Refuse(uint16_t result = 0) {
  SetOperandError();
  return result;
}

// The odd code of a 16-bit/32-bit pair is the 32-bit form.
inline bool Wide() { return gEngine.headWord & 1; }

// Cell of the register block named by operand i: the reference index-checked for one
// entry of `entryWords` words, the whole block of `words` words inside the register
// image; kNoCell with the operand error flag otherwise.
inline int32_t BlockCell(int i, int entryWords, uint32_t words) {
  if (CheckIndexedRef(i, entryWords - 1)) {
    SetOperandError();
    return kNoCell;
  }
  const int32_t cell = OperandAddr(i);
  return cell != kNoCell && CellFits(cell, 2u * words) ? cell : kNoCell;
}

// Cell of register operand i for an access of `words` words (indexed references checked
// for the whole access); kNoCell with the operand error flag when refused or when the
// access would leave the register image.
inline int32_t OperandCell(int i, int words) { return BlockCell(i, words, uint32_t(words)); }

// A 16-bit or 32-bit value at a cell that is known to be inside the image.
inline uint32_t ReadValue(int32_t cell, bool wide) {
  return wide ? Get32(uint32_t(cell)) : Get16(uint32_t(cell));
}
inline void WriteValue(int32_t cell, uint32_t v, bool wide) {
  if (wide)
    Set32(uint32_t(cell), v);
  else
    Set16(uint32_t(cell), uint16_t(v));
}

// A 16-bit or 32-bit value read as a signed number.
inline int64_t SignedValue(uint32_t v, bool wide) {
  return wide ? int64_t(int32_t(v)) : int64_t(int16_t(uint16_t(v)));
}

// Value operand i: a constant when the head has `mask` (one word, or the two-word slot
// i, i+1 high word first), else the value of the register it names (a 32-bit register
// is named by the slot's second word). False with the operand error flag when the
// reference is refused.
inline bool ValueOperand(int i, unsigned mask, bool wide, uint32_t& v) {
  if (wide ? CheckDWordOperand(i, mask) : CheckWordOperand(i, mask)) {
    SetOperandError();
    return false;
  }
  v = wide ? GetDWordOperand(i, mask) : GetWordOperand(i, mask);
  return true;
}

// Word i as an immediate number when it lies in from..to (a position or count), else
// the 16-bit value (32-bit with `wide`) of the register it names. False with the
// operand error flag when the reference is refused.
inline bool ImmediateOrRegister(int i, unsigned from, unsigned to, uint32_t& v, bool wide = false) {
  const uint16_t w = OperandWord(i);
  if (w >= from && w <= to) {
    v = w;
    return true;
  }
  const int32_t cell = OperandCell(i, wide ? 2 : 1);
  if (cell == kNoCell) return false;
  v = ReadValue(cell, wide);
  return true;
}

// Length word i: a word in from..to holds the length minus one; any other word names a
// register whose 16-bit value is the length.
inline bool LengthOperand(int i, unsigned from, unsigned to, uint32_t& length) {
  if (!ImmediateOrRegister(i, from, to, length)) return false;
  const uint16_t w = OperandWord(i);
  if (w >= from && w <= to) ++length;
  return true;
}

// A block of entries of one register each, or two (a 32-bit table), from cell.
struct Entries {
  int32_t cell;
  bool wide;
  uint32_t Bytes() const { return wide ? 4 : 2; }
  uint32_t Get(uint32_t i) const { return ReadValue(int32_t(uint32_t(cell) + Bytes() * i), wide); }
  void Set(uint32_t i, uint32_t v) const { WriteValue(int32_t(uint32_t(cell) + Bytes() * i), v, wide); }
};

// The table named by operand i: `count` entries, each index-checked as one entry and the
// whole table inside the register image; a cell of kNoCell (and the operand error flag)
// otherwise.
inline Entries TableOperand(int i, uint32_t count, bool wide) {
  const int entryWords = wide ? 2 : 1;
  return {BlockCell(i, entryWords, count * uint32_t(entryWords)), wide};
}

// Bit-area operand (a bit number 0-4095); false with the operand error flag otherwise.
inline bool BitOperand(int i, unsigned& bit) {
  bit = OperandWord(i);
  if (bit < 4096) return true;
  SetOperandError();
  return false;
}

}  // namespace simvane
