#pragma once
// Reading one instruction from the working image.

#include <cstdint>

#include "instr/DecodedInstr.h"
#include "quillcore/NodeRow.h"

namespace quillcore {

// Text words of the text definition decoded last (two characters a word, high byte first).
extern uint8_t gDecodedText[2 * kTextWordsMax];
extern int32_t gDecodedTextWords;

// Decodes the instruction at word position pos of the working image into gCurrent.
// Returns 0, or -1 when the word there is 0xFFFF (record cleared, word count 1).
int DecodeInstr(int32_t pos);

// Moves the operands of a function instruction between code order and display order
// (operand values, high words, constant and omission flags of the first six positions).
enum class OrderDirection { ToDisplay, ToCode };
void ReorderOperands(DecodedInstr& d, OrderDirection direction);

}  // namespace quillcore
