#pragma once
// Code order and display order of a function instruction's operands.

#include "instr/DecodedInstr.h"

namespace quillcore {

enum class OrderDirection { ToDisplay, ToCode };

// Moves the operands of a function instruction between code order (as the words
// stand) and display order (as the box shows them) by the function's order row:
// operand values, high words, constant and omission flags of the first six positions.
// Special instructions and functions without an order row stay as they are.
void ReorderOperands(DecodedInstr& d, OrderDirection direction);

// Code position of the operand that display position j of an instruction shows (j itself
// for special instructions and functions kept in code order).
int CodePosition(bool special, int number, int j);

// Display position at which the operand of code position c is shown: the inverse of
// CodePosition (c itself where the order row does not move it).
int DisplayPosition(bool special, int number, int c);

}  // namespace quillcore
