#pragma once
// Operand block lengths: how many consecutive registers or words an operand covers.

#include "instr/DecodedInstr.h"

namespace quillcore {

struct BlockRule {
  int fixed = 0;           // fixed length, 0 when none
  int lengthOperand = -1;  // code position of the operand whose value gives the length, -1 none
  int limit = 0;           // largest length the length operand may give, 0 for none
};

// The rule for operand index (code order) of an instruction, its length operand also in
// code order; a rule applies only when fixed >= 2 or a length operand exists.
BlockRule GetBlockRule(bool special, bool d32, int number, int index);

// The length of operand index of a decoded instruction whose operands are in code order:
// the fixed length, or the value of the length operand when that is a constant (plus 1 for
// the length kinds 8, 16, 17 and 18, converted from bits or characters to words where the
// instruction counts those, capped at the rule's limit); 0 when the length sits in a register;
// 1 when no rule applies. Not doubled for 32-bit operands.
int OperandBlockLength(const DecodedInstr& codeOrder, int index);

}  // namespace quillcore
