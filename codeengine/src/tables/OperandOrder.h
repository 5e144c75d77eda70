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

// Code position of the operand shown at display position `position` (the position
// itself for special instructions and functions without an order row); operand
// kinds and widths are looked up by it.
int CodePositionOf(bool special, int number, int position);

}  // namespace quillcore
