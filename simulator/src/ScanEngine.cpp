#include "Core.h"
#include "DispatchTable.h"
#include "Engine.h"
#include "Instructions.h"
#include "Predecode.h"

namespace simvane {

SimMemory gMemory;

// The reference build runs every state with the loops below, never the pre-decoded
// program; it is the yardstick the pre-decoded run is compared with.
#ifdef SIMVANE_REFERENCE_INTERPRETER
constexpr bool kReferenceOnly = true;
#else
constexpr bool kReferenceOnly = false;
#endif
EngineState gEngine;

namespace {
constexpr int kHistoryBits = int(8 * (kRisingEdges - kPowerHistory));
}

bool HistoryBit(int index) {
  return index >= 0 && index < kHistoryBits &&
         ((gMemory.image[kPowerHistory + unsigned(index) / 8] >> (index & 7)) & 1);
}

void SetHistoryBit(int index, bool v) {
  if (index < 0 || index >= kHistoryBits) return;
  uint8_t& b = gMemory.image[kPowerHistory + unsigned(index) / 8];
  const uint8_t m = uint8_t(1u << (index & 7));
  b = v ? uint8_t(b | m) : uint8_t(b & ~m);
}

namespace {

// `bytes` bytes from pc lie inside the program area; otherwise the scan ends there.
// Written without pc + bytes: a continuation takes pc from the image, where it can be
// anything, and the sum could wrap.
bool InArea(uint32_t bytes) {
  EngineState& e = gEngine;
  if (e.pc > kProgramAreaSize || bytes > kProgramAreaSize - e.pc) e.abortScan = true;
  return !e.abortScan;
}

// Counts one instruction against the scan's budget (a program that loops for ever ends
// its scan) and checks that its first `bytes` bytes lie inside the program area.
bool Fetch(uint32_t bytes) {
  EngineState& e = gEngine;
  if (e.budget == 0)
    e.abortScan = true;
  else
    --e.budget;
  return InArea(bytes);
}

// Rising edge of x against the power history of the current instruction's head.
bool RisingEdgeOf(bool x) {
  const int w = HistoryIndex(gEngine.headPc);
  if (w < 0) return false;
  const bool old = HistoryBit(w);
  SetHistoryBit(w, x);
  return x && !old;
}

// Class 14, the one-word operations; returns the instruction's length.
uint32_t OneWordOperation(uint8_t first) {
  EngineState& e = gEngine;
  switch ((first >> 1) & 7) {
    case 0: {  // edge contact on the following word
      if (!InArea(4)) return 0;
      const uint16_t w = ReadWordBE(e.pc + 2);
      const unsigned cls = w >> 12;
      if (cls >= 4 && cls <= 11)
        e.powerStack = ApplyContact(ContactKindOf(cls), e.powerStack,
                                    TestBit(cls & 1 ? kFallingEdges : kRisingEdges, BitOf(w)));
      return 4;
    }
    case 1:
      e.powerStack = AndBlock(e.powerStack);
      return 2;
    case 2:
    case 3:
      e.powerStack = OrBlock(e.powerStack);
      return 2;
    case 4:
    case 5:  // falling (0xE8) or rising (0xEA) edge of power
      e.powerStack = PowerEdge(e.powerStack, HistoryIndex(e.pc) - 1, ((first >> 1) & 7) == 5);
      return 2;
    case 6:
      if (first < 0xEE) SetPower(!Power());
      return 2;
    default:
      if (first == 0xEF) return InArea(8) ? 8 : 0;
      return 2;
  }
}

// Executes the class 15 instruction at pc; used by all interpreter states.
void RunFunctionAt() {
  EngineState& e = gEngine;
  e.headPc = e.pc;
  e.headWord = ReadWordBE(e.pc);
  ExecFunction();
}

void ExecuteRun() {
  EngineState& e = gEngine;
  while (!e.abortScan) {
    if (CheckBreakHere()) return;
    if (!InArea(1)) return;
    const uint8_t first = gMemory.program[e.pc];
    const unsigned cls = first >> 4;
    if (cls == 2 || cls == 3) {  // one byte that does nothing
      if (!Fetch(1)) return;
      e.pc += 1;
      continue;
    }
    if (!Fetch(2)) return;
    const uint16_t head = uint16_t(first << 8 | gMemory.program[e.pc + 1]);
    const BitRef bit = BitOf(head);
    switch (cls) {
      case 0:
        LatchCoil(bit, false, Power());
        break;
      case 1:
        LatchCoil(bit, true, Power());
        break;
      case 12:
        OutCoil(bit, Power());
        break;
      case 13:
        OutCoil(bit, !Power());
        break;
      case 14: {
        const uint32_t len = OneWordOperation(first);
        if (len == 0) return;
        e.pc += len;
        continue;
      }
      case 15:
        RunFunctionAt();
        if (e.runState != kRun) return;
        continue;
      default:
        e.powerStack =
            ApplyContact(ContactKindOf(cls), e.powerStack, TestBit(kBitArea, bit) != bool(cls & 1));
        break;
    }
    e.pc += 2;
  }
}

// Skip block: only function instructions run (they close the block).
void ExecuteSkip() {
  EngineState& e = gEngine;
  e.powerStack = 0;
  while (!e.abortScan) {
    if (CheckBreakHere()) return;
    if (!Fetch(2)) return;
    if ((gMemory.program[e.pc] >> 4) == 15) {
      RunFunctionAt();
      if (e.runState == kRun) return;
    } else {
      e.pc += 2;
    }
  }
}

// Master control off: OUT coils are switched off, functions run without power.
void ExecuteMasterOff() {
  EngineState& e = gEngine;
  e.powerStack = 0;
  while (!e.abortScan) {
    if (CheckBreakHere()) return;
    if (!Fetch(2)) return;
    const uint8_t first = gMemory.program[e.pc];
    const unsigned cls = first >> 4;
    if (cls == 15) {
      RunFunctionAt();
      if (e.runState == kRun) return;
      continue;
    }
    if (cls == 12 || cls == 13) SwitchOffCoil(BitOf(first << 8 | gMemory.program[e.pc + 1]));
    e.pc += 2;
  }
}

// After a function that did not execute: its output routing leaves the outputs alone.
void SkipFunctionOutputs() {
  EngineState& e = gEngine;
  while (!e.abortScan) {
    if (CheckBreakHere()) return;
    if (!Fetch(2)) return;
    const uint16_t head = ReadWordBE(e.pc);
    const unsigned cls = head >> 12;
    if (cls == 0 || cls == 1 || cls == 12 || cls == 13) {
      SetEdges(head & 0x0FFF, false, false);
    } else if (!(cls == 6 && (head & 0x0FFC) == 0x0FFC)) {
      e.runState = kRun;
      return;
    }
    e.pc += 2;
  }
}

// Which input of a function the edge processing replaces, by its code.
unsigned TopInputBit(uint8_t code) {
  if (code >= 0x70) return 0;
  if (code >= 0x40) return 1;
  if (code >= 0x28) return 3;
  return 2;
}

void FinishFunction(uint16_t result, const DispatchRow& row) {
  EngineState& e = gEngine;
  if (result == kNotExecuted) {
    // Inside a skipped or switched-off block the block's state stays: its loop steps
    // over the output routing anyway, and the state decides whether the block's later
    // pulse-form functions keep their input history.
    if (GetBit(kM1919))
      SetFunctionResult(0);
    else if (e.runState == kRun)
      e.runState = kSkipOutputs;
  } else if (result != kKeepResult) {
    SetFunctionResult(result & 15);
  }
  const uint32_t length = row.length ? row.length : Get16(kVarLength);
  e.pc += length - 2;
}

}  // namespace

void ExecFunction() {
  EngineState& e = gEngine;
  const uint8_t code = uint8_t(e.headWord);
  const bool edges = !(e.headWord & 0x0400) && e.runState != kSkip &&
                     !(e.runState == kMasterOff && (gMemory.image[kInterpreterFlags] & 4));
  const uint16_t saved = e.powerStack;
  if (edges) {
    const unsigned bit = TopInputBit(code);
    const bool edge = RisingEdgeOf((e.powerStack >> bit) & 1);
    e.powerStack = uint16_t((e.powerStack & ~(1u << bit)) | unsigned(edge) << bit);
  }
  const DispatchRow& row = kDispatch[code];
  e.pc = e.headPc + 2;
  if (row.length == 0) Set16(kVarLength, 2);
  const uint16_t result = row.handler();
  if (!e.abortScan) FinishFunction(result, row);
  if (edges) e.powerStack = saved;
}

void RunScan(int mode) {
  EngineState& e = gEngine;
  Set16(kBreakState, 0);
  e.abortScan = false;
  e.budget = kScanBudget;
  e.powerStack = Get16(kPowerStackCell);
  if (mode != kModeContinue) {
    e.pc = kProgramStart;
    e.runState = kRun;
  } else {
    e.pc = Get32(kProgramCounterCell);
    SkipNextBreakCheck();
  }
  if (mode == kModeRunStart) ResetBreakCondition();
  if (!kReferenceOnly) RevalidateDecoding();
  while (Get16(kBreakState) == 0 && !e.abortScan) {
    switch (e.runState) {
      case kRun:
        if (kReferenceOnly || !RunDecoded()) ExecuteRun();
        break;
      case kSkip:
        ExecuteSkip();
        break;
      case kMasterOff:
        ExecuteMasterOff();
        break;
      case kSkipOutputs:
        SkipFunctionOutputs();
        break;
      default:
        e.abortScan = true;
        break;
    }
  }
  DropSkipOnce();
  Set16(kPowerStackCell, e.powerStack);
  Set32(kProgramCounterCell, e.pc);
  Set16(kHeadWordCell, e.headWord);
}

}  // namespace simvane
