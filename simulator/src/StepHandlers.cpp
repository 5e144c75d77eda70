// Step instructions (STPI, STP, FROM, TO, STPEND) and CRC16.
// Steps are S relays; operands are bit numbers of the bit area (1064 + S number).

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr unsigned kGroups = 8;
constexpr unsigned kSlots = 16;
// A word with this value after the first operand marks a further TO target or FROM source packed
// into the same instruction; RunEnd walks over them.
constexpr uint16_t kToUnit = 0xFC86;
constexpr uint16_t kFromUnit = 0xFC87;

// count equals the number of non-zero slots. FindSlot stops early on it, so code that fills or
// frees a slot must change both.
struct StepGroup {
  uint16_t count = 0;
  uint16_t slot[kSlots] = {};    // S number + 1 of an active step, 0 = free
  uint32_t resume[kSlots] = {};  // head of the STP or STPI that activated the step
};

struct StepState {
  StepGroup groups[kGroups];
  int group = -1;
  int step = 0;
  // Copy of the group's own S relay taken at STPI. StepFunction tests this copy, so a relay
  // changed by a TO further on has no effect on it until the STPI runs again.
  bool groupOn = false;
  bool groupEnabled = false;
  uint8_t groupsRun = 0;  // groups whose STPI ran with its relay on since STPEND
  // Filled by FROM and used by the TO that follows; entry 0 is the source whose step may be run
  // again.
  int fromList[kSlots] = {};
  unsigned fromCount = 0;
};
StepState gSteps;

unsigned StepBit(int s) { return unsigned(int(kBitS0) + s) & 0xFFF; }
int StepOf(uint16_t operand) { return int(operand) - int(kBitS0); }

StepGroup* CurrentGroup() {
  return gSteps.group >= 0 && gSteps.group < int(kGroups) ? &gSteps.groups[gSteps.group] : nullptr;
}

// Slot of step s in group g, or -1; gives up after as many used slots as the group counts.
int FindSlot(const StepGroup& g, int s) {
  unsigned seen = 0;
  for (unsigned i = 0; i < kSlots && seen < g.count; ++i) {
    if (g.slot[i] == 0) continue;
    if (g.slot[i] == uint16_t(s + 1)) return int(i);
    ++seen;
  }
  return -1;
}

// Holding a slot means the step was already active, so the rising edge is shown only on the run
// that takes the slot.
void Activate(int s) {
  const unsigned bit = StepBit(s);
  StepGroup* g = CurrentGroup();
  const int found = g ? FindSlot(*g, s) : -1;
  if (found < 0) {
    SetBitAt(kRisingEdges, bit, true);
    bool stored = false;
    for (unsigned i = 0; g && i < kSlots && !stored; ++i) {
      if (g->slot[i] != 0) continue;
      g->slot[i] = uint16_t(s + 1);
      g->resume[i] = gEngine.headPc;
      ++g->count;
      stored = true;
    }
    // On when the group has no free slot or there is no valid group. The step still runs, but the
    // next execution treats it as newly activated.
    SetBit(kM1968, !stored);
  } else {
    SetBitAt(kRisingEdges, bit, false);
  }
  gEngine.runState = kRun;
  SetPower(true);
}

// Gives a step that was active one closing run. Freeing the slot here is what makes the next call
// take the skip path.
void Deactivate(int s) {
  const unsigned bit = StepBit(s);
  SetPower(false);
  StepGroup* g = CurrentGroup();
  const int found = g ? FindSlot(*g, s) : -1;
  if (found < 0) {
    SetEdges(bit, false, false);
    gEngine.runState = kSkip;  // the step's body is skipped
    return;
  }
  SetBitAt(kFallingEdges, bit, true);
  g->slot[found] = 0;
  --g->count;
  gEngine.runState = kMasterOff;  // the body runs once without power
}

// Index of the first operand word, from `first` in steps of `stride`, that is not `unit`.
int RunEnd(int first, int stride, uint16_t unit) {
  // Word i lies at headPc + 2 + 2 * i, and the second test ends the run at the end of the program
  // area. With first 2 and stride 3, one extra FROM source gives 5.
  int i = first;
  while (OperandWord(i) == unit && gEngine.headPc + 2 + 2 * uint32_t(i) < kProgramAreaSize) i += stride;
  return i;
}

}  // namespace

void ResetStepGroups() { gSteps = StepState{}; }

uint16_t StepInit() {
  StepState& st = gSteps;
  uint8_t& flags = gMemory.image[kInterpreterFlags];
  flags = uint8_t(GetBit(kM1918) ? flags | 4 : flags & ~4);
  const uint16_t operand = OperandWord(0);
  const int g = StepOf(operand);
  st.group = g;
  st.groupOn = GetBit(operand);
  st.groupEnabled = g >= 0 && g < int(kGroups);
  if (!st.groupEnabled) {
    SetPower(false);
    gEngine.runState = kSkip;
  } else if (gEngine.runState == kSkip) {
    // Inside a skipped stretch only the power goes off; the slots stay as they are, so no closing
    // run is used up.
    SetPower(false);
  } else if (st.groupOn) {
    st.groupsRun |= uint8_t(1u << g);
    StepGroup& grp = st.groups[g];
    // Frees slots of steps whose relay was switched off elsewhere, without a closing run. A slot
    // value of 21 stands for S number 20.
    for (unsigned i = 0; i < kSlots; ++i) {
      if (grp.slot[i] != 0 && !GetBit(StepBit(grp.slot[i] - 1))) {
        grp.slot[i] = 0;
        --grp.count;
      }
    }
    Activate(g);
  } else {
    Deactivate(g);
  }
  return 0;
}

uint16_t StepFunction() {
  StepState& st = gSteps;
  gEngine.runState = kRun;
  const uint16_t operand = OperandWord(0);
  const int s = StepOf(operand);
  st.step = s;
  if (GetBit(operand)) {
    // A step runs only while the group's own relay was off at STPI. With that relay on, the step
    // is switched off even if its own relay is on.
    if (!st.groupOn && st.groupEnabled) {
      Activate(s);
    } else {
      SetBit(operand, false);
      Deactivate(s);
    }
  } else {
    Deactivate(s);
  }
  return 0;
}

// Power is pushed on if the first source is on, then taken away by any further source that is off,
// so all of them must be on.
uint16_t StepFrom() {
  StepState& st = gSteps;
  gEngine.runState = kRun;
  const uint16_t source = OperandWord(0);
  if (GetBit(source)) {
    PushPower(true);
    st.fromList[0] = StepOf(source);
    st.fromCount = 1;
    const int end = RunEnd(2, 3, kFromUnit);
    for (int i = 2; i < end; i += 3) {
      const uint16_t t = OperandWord(i + 1);
      if (st.fromCount < kSlots) st.fromList[st.fromCount++] = StepOf(t);
      if (!GetBit(t)) SetPower(false);
    }
  } else {
    PushPower(false);
  }
  // The length is set on both paths, so a source that is off still steps over the extra ones: one
  // extra gives 2 + 2 * 5 = 12 bytes.
  SetVarLength(uint16_t(2 + 2 * RunEnd(2, 3, kFromUnit)));
  return 0;
}

uint16_t StepTo() {
  StepState& st = gSteps;
  if (!Power()) {
    SetVarLength(uint16_t(2 + 2 * RunEnd(1, 2, kToUnit)));
    return 0;
  }
  const uint16_t target = OperandWord(0);
  const int t = StepOf(target);
  SetBit(target, true);
  SetVarLength(4);
  // A target in 0..7 is a group's own relay. Until its STPI has run with the relay on since
  // STPEND, the target is set but the sources stay on.
  if (t >= 0 && t < int(kGroups) && !(st.groupsRun & (1u << t))) return 0;
  if (OperandWord(1) != kToUnit) {
    for (unsigned i = 0; i < st.fromCount; ++i) SetBit(StepBit(st.fromList[i]), false);
  } else {
    if (st.fromCount > 0) SetBit(StepBit(st.fromList[0]), false);
    const int end = RunEnd(1, 2, kToUnit);
    for (int i = 1; i < end; i += 2) SetBit(OperandWord(i + 1), true);
  }
  if (st.fromCount == 0 || t == st.fromList[0]) return 0;
  // Example: S0 is the source and S20 the target. The jump returns to the STPI, which now finds S0
  // off, clears groupOn and gives S0 its closing run; STP S20 can then activate. Deactivate frees
  // the slot, so the jump is not repeated.
  StepGroup* g = CurrentGroup();
  const int slot = g ? FindSlot(*g, st.fromList[0]) : -1;
  if (slot >= 0) {
    gEngine.pc = g->resume[slot];  // the source step's STP runs again and switches it off
    SetVarLength(2);
  }
  return 0;
}

uint16_t StepEnd() {
  gEngine.runState = kRun;
  gSteps.groupsRun = 0;
  return 0;
}

uint16_t Crc16Function() {
  if (!Power()) return 0;
  if (gEngine.headWord & 0x0200) return 2;
  if (CheckWordOperand(0, 1)) return Refuse(2);
  const uint16_t n = GetWordOperand(0, 1);
  if (n == 0 || n > 256) return 2;
  if (CheckIndexedRef(1, 0) || CheckIndexedRef(2, 1)) return Refuse(2);
  const int32_t source = RegAddr(OperandWord(1));
  const int32_t dest = RegAddr(OperandWord(2));
  if (!CellFits(source, 2u * n) || !CellFits(dest, 4)) return 2;
  // CRC-16 as used by Modbus: start value 0xFFFF, reflected polynomial 0xA001. Only the first byte
  // of each source register enters it.
  uint16_t crc = 0xFFFF;
  for (unsigned i = 0; i < n; ++i) {
    crc ^= gMemory.image[uint32_t(source) + 2 * i];
    for (int b = 0; b < 8; ++b) crc = crc & 1 ? uint16_t(crc >> 1 ^ 0xA001) : uint16_t(crc >> 1);
  }
  Set16(uint32_t(dest), crc & 0xFF);
  Set16(uint32_t(dest) + 2, crc >> 8);
  // A message followed by its own CRC, low byte first, gives 0, so result 1 means that a received
  // block checks out.
  return crc == 0 ? 1 : 0;
}

}  // namespace simvane
