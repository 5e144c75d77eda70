// The run state of the interpreter on the pre-decoded program: the same instructions
// as the reference loop in ScanEngine.cpp, with the decoding of each head word done
// once. Function instructions go through ExecFunction and the one dispatch table,
// their operand words handed over decoded. Break checks run only while something can
// stop the scan; the program counter, power stack and budget are kept in locals and
// written back whenever anything else may look at them.

#include <iterator>

#include "Engine.h"
#include "Instructions.h"
#include "Predecode.h"

namespace simvane {
namespace {

BitRef BitOfStep(const Step& s) { return {uint16_t(s.arg), s.mask}; }
bool ContactBit(const Step& s) { return gMemory.image[s.arg] & s.mask; }

// The eight contacts as one formula, so that a run of contacts of any kinds jumps to
// one place: with value v (the NOT applied) and power p, the stack becomes
// ((stack << push) & ~1) | (v & (p | a)) | (p & o).
struct ContactRule {
  uint8_t invert, push, a, o;
};
// clang-format off
constexpr ContactRule kContactRules[] = {
  // invert push a  o
  {0,      0,   1, 0},  // Load
  {1,      0,   1, 0},  // LoadNot
  {0,      1,   1, 0},  // Push
  {1,      1,   1, 0},  // PushNot
  {0,      0,   0, 0},  // And
  {1,      0,   0, 0},  // AndNot
  {0,      0,   1, 1},  // Or
  {1,      0,   1, 1},  // OrNot
};
// clang-format on
static_assert(std::size(kContactRules) == size_t(StepOp::OrNot) + 1);

}  // namespace

// Threaded dispatch: every step ends with its own jump to the next step's label (the
// GNU labels-as-values extension), so that each jump learns its own successors. While
// a break can stop the scan the jumps go through `checked`, which asks first.
bool RunDecoded() {
  EngineState& e = gEngine;
  const DecodedArrays decoded = Decoded();
  const Step* const steps = decoded.steps;
  const int32_t start = DecodedStepAt(e.pc);
  if (start < 0) return false;
  const Step* s = steps + start;
  uint16_t ps = e.powerStack;
  uint32_t budget = e.budget;

  // In StepOp order.
  static void* const kOps[] = {&&contact,  &&contact, &&contact,      &&contact,     &&contact,  &&contact,
                               &&contact,  &&contact, &&resetCoil,    &&setCoil,     &&out,      &&outNot,
                               &&andBlock, &&orBlock, &&fallingPower, &&risingPower, &&notPower, &&nothing,
                               &&function, &&link,    &&reference};
  static_assert(std::size(kOps) == size_t(StepOp::Reference) + 1);
  static void* const kChecked[] = {&&checked, &&checked, &&checked,  &&checked, &&checked, &&checked,
                                   &&checked, &&checked, &&checked,  &&checked, &&checked, &&checked,
                                   &&checked, &&checked, &&checked,  &&checked, &&checked, &&checked,
                                   &&checked, &&link,    &&reference};
  void* const* table = BreakChecksArmed() ? kChecked : kOps;

// The jump to the next step, and the charge of an instruction against the budget.
#define SIMVANE_NEXT goto* table[size_t(s->op)]
#define SIMVANE_CHARGE         \
  if (budget == 0) goto spent; \
  --budget

  SIMVANE_NEXT;

checked:
  e.pc = s->pos;
  e.powerStack = ps;
  if (CheckBreakHere()) goto leave;
  table = BreakChecksArmed() ? kChecked : kOps;
  goto* kOps[size_t(s->op)];

contact : {
  SIMVANE_CHARGE;
  const ContactRule r = kContactRules[size_t(s->op)];
  const unsigned v = unsigned(ContactBit(*s)) ^ r.invert, p = ps & 1u;
  ps = uint16_t(((unsigned(ps) << r.push) & ~1u) | (v & (p | r.a)) | (p & r.o));
  ++s;
  SIMVANE_NEXT;
}
resetCoil:
  SIMVANE_CHARGE;
  LatchCoil(BitOfStep(*s), false, ps & 1);
  ++s;
  SIMVANE_NEXT;
setCoil:
  SIMVANE_CHARGE;
  LatchCoil(BitOfStep(*s), true, ps & 1);
  ++s;
  SIMVANE_NEXT;
out:
  SIMVANE_CHARGE;
  OutCoil(BitOfStep(*s), ps & 1);
  ++s;
  SIMVANE_NEXT;
outNot:
  SIMVANE_CHARGE;
  OutCoil(BitOfStep(*s), !(ps & 1));
  ++s;
  SIMVANE_NEXT;
andBlock:
  SIMVANE_CHARGE;
  ps = AndBlock(ps);
  ++s;
  SIMVANE_NEXT;
orBlock:
  SIMVANE_CHARGE;
  ps = OrBlock(ps);
  ++s;
  SIMVANE_NEXT;
fallingPower:
  SIMVANE_CHARGE;
  ps = PowerEdge(ps, int32_t(s->arg), false);
  ++s;
  SIMVANE_NEXT;
risingPower:
  SIMVANE_CHARGE;
  ps = PowerEdge(ps, int32_t(s->arg), true);
  ++s;
  SIMVANE_NEXT;
notPower:
  SIMVANE_CHARGE;
  ps = uint16_t(ps ^ 1u);
  ++s;
  SIMVANE_NEXT;
nothing:
  SIMVANE_CHARGE;
  ++s;
  SIMVANE_NEXT;
link:
  s = steps + s->arg;
  SIMVANE_NEXT;

function : {
  SIMVANE_CHARGE;
  const FunctionStep& f = decoded.functions[s->arg];
  e.pc = e.headPc = s->pos;
  e.headWord = f.head;
  e.powerStack = ps;
  e.operands = decoded.operands + f.operands;
  e.operandCount = f.operandCount;
  ExecFunction();
  e.operands = nullptr;
  e.operandCount = 0;
  ps = e.powerStack;
  if (e.abortScan || e.runState != kRun) goto leave;
  // Only a skip-once left unused or a handler's write into the breakpoint block can
  // change whether breaks are checked.
  if (table == kChecked ? !BreakChecksArmed() : BreakBlockArmed())
    table = table == kChecked ? kOps : kChecked;
  if (f.fallsThrough && e.pc == f.next) {
    ++s;
    SIMVANE_NEXT;
  }
  const int32_t at = DecodedStepAt(e.pc);
  if (at < 0) goto handOver;
  s = steps + at;
  SIMVANE_NEXT;
}

#undef SIMVANE_NEXT
#undef SIMVANE_CHARGE

reference:
  e.pc = s->arg;
handOver:
  e.powerStack = ps;
  e.budget = budget;
  return false;
spent:
  e.pc = s->pos;
  e.abortScan = true;
leave:
  e.powerStack = ps;
  e.budget = budget;
  return true;
}

}  // namespace simvane
