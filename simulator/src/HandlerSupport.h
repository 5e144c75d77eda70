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

// Cell of register operand i for an access of `words` words (indexed references checked
// for the whole access); kNoCell with the operand error flag when refused or when the
// access would leave the register image.
inline int32_t OperandCell(int i, int words) {
  if (CheckIndexedRef(i, words - 1)) {
    SetOperandError();
    return kNoCell;
  }
  const int32_t cell = RegAddr(OperandWord(i));
  return cell != kNoCell && CellFits(cell, 2u * unsigned(words)) ? cell : kNoCell;
}

// Bit-area operand (a bit number 0-4095); false with the operand error flag otherwise.
inline bool BitOperand(int i, unsigned& bit) {
  bit = OperandWord(i);
  if (bit < 4096) return true;
  SetOperandError();
  return false;
}

}  // namespace simvane
