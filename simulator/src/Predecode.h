#pragma once
// The program decoded once for the run state: one step per instruction in the order
// the code runs through, each with what its head word says worked out (the operation,
// the bit's byte and mask, the history bit, the function's operands). Steps are made
// on demand from the program position where the interpreter arrives and reused while
// the program area holds the bytes they were made from; a scan that finds any of those
// bytes changed starts over from an empty decoding.

#include <cstdint>

#include "Handlers.h"
#include "Operands.h"

namespace simvane {

enum class StepOp : uint8_t {
  // Contacts (the value of the bit at `arg`, an offset into the image, under `mask`).
  Load,
  LoadNot,
  Push,
  PushNot,
  And,
  AndNot,
  Or,
  OrNot,
  // Coils (`arg` = byte of the bit area).
  ResetCoil,
  SetCoil,
  Out,
  OutNot,
  // One-word operations.
  AndBlock,
  OrBlock,
  FallingPower,  // `arg` = power-history bit
  RisingPower,
  NotPower,
  Nothing,   // an instruction that changes nothing (also the one-byte classes 2 and 3)
  Function,  // `arg` = index of its FunctionStep
  // Not instructions: continue at the step `arg`; hand over to the reference
  // interpreter at program position `arg` (the end of the area and its neighbours).
  Link,
  Reference,
};

struct Step {
  StepOp op;
  uint8_t mask;
  uint16_t pos;  // program byte address of the instruction's head
  uint32_t arg;
};
static_assert(sizeof(Step) == 8);

struct FunctionStep {
  uint16_t head;
  uint8_t operandCount;  // operand words decoded (0 for variable-length instructions)
  bool fallsThrough;     // the next step is the instruction behind this one
  uint32_t next;         // program position behind the instruction
  uint32_t operands;     // index of operand word 0 in the decoded operands
};

// Step index of the instruction at program position pos, decoding from there when
// needed; -1 for positions outside the program area.
int32_t DecodedStepAt(uint32_t pos);
// Where the steps, function steps and operand words lie (fixed for the process).
struct DecodedArrays {
  const Step* steps;
  const FunctionStep* functions;
  const DecodedOperand* operands;
};
DecodedArrays Decoded();

// Drops the decoding when a byte it was made from differs from the program area now.
// Returns true when it did.
bool RevalidateDecoding();

}  // namespace simvane
