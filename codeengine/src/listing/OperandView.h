#pragma once
// One operand of a decoded instruction at its display position. The decoder leaves
// the operands in display order while the kind rows stand in code order, so the kind
// is looked up at the operand's code position.

#include <cstdint>

#include "instr/DecodedInstr.h"
#include "tables/Tables.h"

namespace quillcore {

// Operand kinds with a reading of their own.
inline constexpr int kFRegisterKind = 56;       // an F register, told apart by its kind alone
inline constexpr int kRegisterOrBitKind = 147;  // a register with its constant flag, else a bit

struct OperandView {
  int kind = -1;         // OperandKind, -1 when the instruction has no such operand
  int codePosition = 0;  // where the operand stands in code order
  uint16_t word = 0;
  uint16_t high = 0;  // high word of a two-word operand
  bool omitted = false;
  bool constant = false;                 // the operand is a value, not a reference
  bool twoWords = false;                 // a high word belongs to it
  OperandRole role = OperandRole::None;  // what the operand names when it is no constant
};

// Operand j (display order) of a decoded function or special instruction. Kind 147 names
// a register when its constant flag is set and a bit otherwise; it is never a constant.
OperandView ViewOperand(const DecodedInstr& d, int j);

}  // namespace quillcore
