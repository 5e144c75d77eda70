// Master control and skip blocks, jumps and calls, FOR/NEXT loops and BREAK.
// Jump and call targets are 16-bit little-endian entries of the program area at the
// byte offset named by operand word 0; they hold the program byte address of the label.

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr unsigned kStackDepth = 5;

// A stack of up to five entries; a push onto a full stack is dropped, a pop of an
// empty stack reports that there was nothing.
template <typename T>
struct SmallStack {
  T items[kStackDepth] = {};
  unsigned count = 0;
  void Push(T v) {
    if (count < kStackDepth) items[count++] = v;
  }
  bool Pop(T& v) {
    if (count == 0) return false;
    v = items[--count];
    return true;
  }
};

struct FlowState {
  uint16_t blockNumber = 0;  // shared by MC and SKP
  SmallStack<uint32_t> calls;
  SmallStack<uint32_t> loopStarts;
  SmallStack<uint16_t> loopCounts;
};
FlowState gFlow;

uint16_t BlockOperand() { return OperandWord(0) & 0xFF; }
uint16_t TargetEntry() { return ProgramLE16(OperandWord(0)); }

// Jumps so that the common advance of the instruction continues behind the label.
void JumpToTarget() {
  const uint16_t target = TargetEntry();
  if (target != 0) gEngine.pc = target;
}

void CloseBlock() {
  if (BlockOperand() == gFlow.blockNumber) gEngine.runState = kRun;
}

}  // namespace

void ResetFlowStacks() {
  gFlow.calls.count = 0;
  gFlow.loopStarts.count = 0;
  gFlow.loopCounts.count = 0;
}

uint16_t MasterControl() {
  if (!Power() && gEngine.runState != kMasterOff) {
    gEngine.runState = kMasterOff;
    gFlow.blockNumber = BlockOperand();
    uint8_t& flags = gMemory.image[kInterpreterFlags];
    flags = uint8_t(GetBit(kM1918) ? flags | 4 : flags & ~4);
  }
  return 0;
}

uint16_t SkipFunction() {
  if (Power() && gEngine.runState != kSkip) {
    gEngine.runState = kSkip;
    gFlow.blockNumber = BlockOperand();
  }
  return 0;
}

uint16_t MasterControlEnd() {
  CloseBlock();
  return 0;
}

uint16_t SkipEnd() {
  CloseBlock();
  return 0;
}

uint16_t JumpFunction() {
  if (Power()) JumpToTarget();
  return 0;
}

uint16_t CallFunction() {
  if (Power()) {
    gFlow.calls.Push(gEngine.headPc + 10);
    JumpToTarget();
  }
  return 0;
}

uint16_t ReturnFunction() {
  uint32_t back;
  if (gFlow.calls.Pop(back)) gEngine.pc = back;
  return 0;
}

uint16_t ReturnInterrupt() { return 0; }

uint16_t ForFunction() {
  uint16_t n = GetWordOperand(0, 1);
  if (n < 1 || n > 16383) n = 1;
  gFlow.loopCounts.Push(n);
  gFlow.loopStarts.Push(gEngine.headPc + 4);
  return 0;
}

uint16_t NextFunction() {
  uint32_t start;
  uint16_t n = 1;
  if (!gFlow.loopStarts.Pop(start)) return 0;
  gFlow.loopCounts.Pop(n);
  if (--n != 0) {
    gFlow.loopCounts.Push(n);
    gFlow.loopStarts.Push(start);
    gEngine.pc = start;
  }
  return 0;
}

uint16_t BreakFunction() {
  if (!Power()) return 0;
  uint32_t start;
  uint16_t n;
  gFlow.loopStarts.Pop(start);
  gFlow.loopCounts.Pop(n);
  const uint16_t target = TargetEntry();
  if (target != 0) gEngine.pc = uint32_t(target) - 2;  // the common advance adds 2
  return 0;
}

}  // namespace simvane
