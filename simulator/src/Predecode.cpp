#include "Predecode.h"

#include <algorithm>
#include <cstring>

#include "DispatchTable.h"
#include "Instructions.h"

namespace simvane {
namespace {

// One step per program position at most, plus the Link or Reference that ends a run.
constexpr uint32_t kMaxSteps = 2 * kProgramAreaSize;
// Every position may hold the head of a function instruction (runs can start at odd
// positions), each with up to 9 operand words decoded.
constexpr uint32_t kMaxFunctions = kProgramAreaSize;
constexpr uint32_t kMaxOperandWords = 9;
constexpr uint32_t kMaxOperands = kMaxOperandWords * kMaxFunctions;

struct Decoding {
  int32_t stepAt[kProgramAreaSize];  // step index by program position, -1 = not decoded
  Step steps[kMaxSteps];
  uint32_t stepCount;
  FunctionStep functions[kMaxFunctions];
  uint32_t functionCount;
  DecodedOperand operands[kMaxOperands];
  uint32_t operandCount;
  // The program bytes the steps were made from, and the span they lie in.
  uint8_t source[kProgramAreaSize];
  uint32_t low, high;
};
Decoding gDecoding;
bool gCleared = false;  // stepAt holds its "not decoded" marks

void Clear() {
  Decoding& d = gDecoding;
  std::fill(std::begin(d.stepAt), std::end(d.stepAt), -1);
  d.stepCount = d.functionCount = d.operandCount = 0;
  d.low = kProgramAreaSize;
  d.high = 0;
  gCleared = true;
}

// Bytes [from, from + n) of the program area were read by the decoder: the span the
// decoding depends on grows to take them in, with the bytes between (a jump may skip
// some) copied too, so that the whole span compares with the program area.
void Used(uint32_t from, uint32_t n) {
  Decoding& d = gDecoding;
  const uint32_t to = std::min(from + n, kProgramAreaSize);
  if (from >= to) return;
  const auto copy = [&](uint32_t a, uint32_t b) { std::memcpy(d.source + a, gMemory.program + a, b - a); };
  if (d.low >= d.high) {
    copy(from, to);
    d.low = from;
    d.high = to;
    return;
  }
  if (from < d.low) {
    copy(from, d.low);
    d.low = from;
  }
  if (to > d.high) {
    copy(d.high, to);
    d.high = to;
  }
}

uint32_t Push(Step s) {
  Decoding& d = gDecoding;
  d.steps[d.stepCount] = s;
  return d.stepCount++;
}

constexpr StepOp kContactOps[8] = {StepOp::Load, StepOp::LoadNot, StepOp::Push, StepOp::PushNot,
                                   StepOp::And,  StepOp::AndNot,  StepOp::Or,   StepOp::OrNot};
constexpr StepOp kCoilOps[4] = {StepOp::ResetCoil, StepOp::SetCoil, StepOp::Out, StepOp::OutNot};

// A step of the function instruction at pos; its length, 0 when the next instruction
// is known only after it ran.
Step FunctionAt(uint32_t pos, uint16_t head, uint32_t& length) {
  Decoding& d = gDecoding;
  const DispatchRow& row = kDispatch[uint8_t(head)];
  FunctionStep& f = d.functions[d.functionCount];
  // Words past the decoded ones are read from the code as it stands.
  const uint32_t words = std::min<uint32_t>(row.length ? (row.length - 2u) / 2 : 0, kMaxOperandWords);
  f = {head, uint8_t(words), false, pos + row.length, d.operandCount};
  for (uint32_t i = 0; i < words; ++i)
    d.operands[d.operandCount++] = DecodeOperand(ReadWordBE(pos + 2 + 2 * i));
  Used(pos, 2 + 2 * words);
  // The end of the code stops a run: nothing behind it runs in order.
  length = (row.length == 0 || uint8_t(head) == 0xFF) ? 0 : row.length;
  f.fallsThrough = length != 0;
  return {StepOp::Function, 0, uint16_t(pos), d.functionCount++};
}

// The step of the instruction at pos (inside the area) and its length; length 0 ends
// the run (the next position is not known or the code ends).
Step Decode(uint32_t pos, uint32_t& length) {
  const uint8_t first = gMemory.program[pos];
  const unsigned cls = first >> 4;
  const Step handOver = {StepOp::Reference, 0, 0, pos};
  length = 0;
  if (cls == 2 || cls == 3) {
    Used(pos, 1);
    length = 1;
    return {StepOp::Nothing, 0, uint16_t(pos), 0};
  }
  if (pos + 2 > kProgramAreaSize) return handOver;
  Used(pos, 2);
  const uint16_t head = ReadWordBE(pos);
  const BitRef bit = BitOf(head);
  length = 2;
  if (cls >= 4 && cls <= 11) return {kContactOps[cls - 4], bit.mask, uint16_t(pos), bit.byte};
  if (cls <= 1 || cls == 12 || cls == 13)
    return {kCoilOps[cls <= 1 ? cls : cls - 10], bit.mask, uint16_t(pos), bit.byte};
  if (cls == 15) return FunctionAt(pos, head, length);
  const Step nothing = {StepOp::Nothing, 0, uint16_t(pos), 0};
  switch ((first >> 1) & 7) {
    case 0: {  // an edge contact: the following word's contact on an edge image
      length = 0;
      if (pos + 4 > kProgramAreaSize) return handOver;
      Used(pos + 2, 2);
      length = 4;
      const uint16_t w = ReadWordBE(pos + 2);
      const unsigned c = w >> 12;
      if (c < 4 || c > 11) return nothing;
      const BitRef b = BitOf(w);
      const uint32_t area = c & 1 ? kFallingEdges : kRisingEdges;
      return {kContactOps[(c - 4) & ~1u], b.mask, uint16_t(pos), area + b.byte};
    }
    case 1:
      return {StepOp::AndBlock, 0, uint16_t(pos), 0};
    case 2:
    case 3:
      return {StepOp::OrBlock, 0, uint16_t(pos), 0};
    case 4:
    case 5:
      return {((first >> 1) & 7) == 4 ? StepOp::FallingPower : StepOp::RisingPower, 0, uint16_t(pos),
              uint32_t(HistoryIndex(pos) - 1)};
    case 6:
      return first < 0xEE ? Step{StepOp::NotPower, 0, uint16_t(pos), 0} : nothing;
    default:
      if (first != 0xEF) return nothing;
      length = 0;
      if (pos + 8 > kProgramAreaSize) return handOver;
      length = 8;
      return nothing;
  }
}

// Decodes in code order from pos (not decoded yet) until the run meets decoded code,
// ends or leaves the area; returns the step index of pos.
uint32_t DecodeRun(uint32_t pos) {
  Decoding& d = gDecoding;
  const uint32_t first = d.stepCount;
  while (true) {
    if (pos >= kProgramAreaSize) {
      Push({StepOp::Reference, 0, 0, pos});
      break;
    }
    if (d.stepAt[pos] >= 0) {
      Push({StepOp::Link, 0, 0, uint32_t(d.stepAt[pos])});
      break;
    }
    uint32_t length;
    const Step s = Decode(pos, length);
    d.stepAt[pos] = int32_t(d.stepCount);
    Push(s);
    if (length == 0) break;
    pos += length;
  }
  return first;
}

}  // namespace

int32_t DecodedStepAt(uint32_t pos) {
  if (pos >= kProgramAreaSize) return -1;
  if (!gCleared) Clear();
  const int32_t at = gDecoding.stepAt[pos];
  return at >= 0 ? at : int32_t(DecodeRun(pos));
}

DecodedArrays Decoded() { return {gDecoding.steps, gDecoding.functions, gDecoding.operands}; }

bool RevalidateDecoding() {
  const Decoding& d = gDecoding;
  if (gCleared &&
      (d.stepCount == 0 || std::memcmp(d.source + d.low, gMemory.program + d.low, d.high - d.low) == 0))
    return false;
  Clear();
  return true;
}

}  // namespace simvane
