// The run state of the interpreter on the pre-decoded program: the same instructions
// as the reference loop in ScanEngine.cpp, with the decoding of each head word done
// once. Function instructions go through ExecFunction and the one dispatch table,
// their operand words handed over decoded. Break checks run only while something can
// stop the scan; the program counter, power stack and budget are kept in locals and
// written back whenever anything else may look at them.

#include "Engine.h"
#include "Instructions.h"
#include "Predecode.h"

namespace simvane {
namespace {

BitRef BitOfStep(const Step& s) { return {uint16_t(s.arg), s.mask}; }
bool ContactBit(const Step& s) { return gMemory.image[s.arg] & s.mask; }

}  // namespace

bool RunDecoded() {
  EngineState& e = gEngine;
  const Step* const steps = DecodedSteps();
  const int32_t start = DecodedStepAt(e.pc);
  if (start < 0) return false;
  const Step* s = steps + start;
  uint16_t ps = e.powerStack;
  uint32_t budget = e.budget;
  bool armed = BreakChecksArmed();
  // Leaves the loop with the state written back; `done` false hands the instruction at
  // e.pc over to the reference interpreter.
  const auto leave = [&](bool done) {
    e.powerStack = ps;
    e.budget = budget;
    return done;
  };
  for (;;) {
    const StepOp op = s->op;
    if (op == StepOp::Link) {
      s = steps + s->arg;
      continue;
    }
    if (op == StepOp::Reference) {
      e.pc = s->arg;
      return leave(false);
    }
    if (armed) {
      e.pc = s->pos;
      e.powerStack = ps;
      if (CheckBreakHere()) return leave(true);
      armed = BreakChecksArmed();
    }
    if (budget == 0) {
      e.pc = s->pos;
      e.abortScan = true;
      return leave(true);
    }
    --budget;
    switch (op) {
      case StepOp::Load:
        ps = ApplyContact(ContactKind::Load, ps, ContactBit(*s));
        break;
      case StepOp::LoadNot:
        ps = ApplyContact(ContactKind::Load, ps, !ContactBit(*s));
        break;
      case StepOp::Push:
        ps = ApplyContact(ContactKind::Push, ps, ContactBit(*s));
        break;
      case StepOp::PushNot:
        ps = ApplyContact(ContactKind::Push, ps, !ContactBit(*s));
        break;
      case StepOp::And:
        ps = ApplyContact(ContactKind::And, ps, ContactBit(*s));
        break;
      case StepOp::AndNot:
        ps = ApplyContact(ContactKind::And, ps, !ContactBit(*s));
        break;
      case StepOp::Or:
        ps = ApplyContact(ContactKind::Or, ps, ContactBit(*s));
        break;
      case StepOp::OrNot:
        ps = ApplyContact(ContactKind::Or, ps, !ContactBit(*s));
        break;
      case StepOp::ResetCoil:
        LatchCoil(BitOfStep(*s), false, ps & 1);
        break;
      case StepOp::SetCoil:
        LatchCoil(BitOfStep(*s), true, ps & 1);
        break;
      case StepOp::Out:
        OutCoil(BitOfStep(*s), ps & 1);
        break;
      case StepOp::OutNot:
        OutCoil(BitOfStep(*s), !(ps & 1));
        break;
      case StepOp::AndBlock:
        ps = AndBlock(ps);
        break;
      case StepOp::OrBlock:
        ps = OrBlock(ps);
        break;
      case StepOp::FallingPower:
        ps = PowerEdge(ps, int32_t(s->arg), false);
        break;
      case StepOp::RisingPower:
        ps = PowerEdge(ps, int32_t(s->arg), true);
        break;
      case StepOp::NotPower:
        ps = uint16_t(ps ^ 1u);
        break;
      case StepOp::Nothing:
        break;
      case StepOp::Function: {
        const FunctionStep& f = DecodedFunction(s->arg);
        e.pc = e.headPc = s->pos;
        e.headWord = f.head;
        e.powerStack = ps;
        e.budget = budget;
        e.operands = DecodedOperands(f);
        e.operandCount = f.operandCount;
        ExecFunction();
        e.operands = nullptr;
        e.operandCount = 0;
        ps = e.powerStack;
        if (e.abortScan || e.runState != kRun) return leave(true);
        armed = BreakChecksArmed();
        if (f.fallsThrough && e.pc == f.next) break;
        const int32_t at = DecodedStepAt(e.pc);
        if (at < 0) return leave(false);
        s = steps + at;
        continue;
      }
      case StepOp::Link:
      case StepOp::Reference:
        break;
    }
    ++s;
  }
}

}  // namespace simvane
