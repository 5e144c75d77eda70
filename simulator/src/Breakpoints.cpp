/*
 * Decides before an instruction whether the simulated program must stop, either at a listed
 * address or because a watched element meets a condition. The setup and the reported stop live in
 * the register image, while gBreak keeps what must survive between checks. CheckBreakHere is the
 * cheap entry that records the program counter and hands over to CheckBreak, which tries the
 * one-time skip, then the address list, then the condition.
 */
#include "Core.h"
#include "Engine.h"

namespace simvane {
namespace {

// No watch kind accepts index 0xFFFF, so this marker differs from every setup that gets as far as
// the comparison in CheckBreak.
constexpr uint16_t kNoSetup = 0xFFFF;

// With waiting set, a condition is not reported: equal and not-equal must first be seen false, so
// a lasting match stops once, not at each check.
struct BreakMemory {
  bool skipOnce = false;
  uint32_t checkAddress = 0;
  uint32_t lastValue = 0;
  bool firstRead = true;
  uint16_t setupIndex = kNoSetup;
  uint8_t setupKind = 0;
  uint32_t setupValue = 0;
  uint32_t setupMask = 0;
  bool waiting = true;
};
BreakMemory gBreak;

struct Watched {
  bool ok;
  uint32_t value;
};

// The watched element's value; indices outside the element's range read nothing.
Watched ReadWatched(uint8_t kind, uint16_t index) {
  switch (kind) {
    case 0:
      if (index >= 512) break;
      // The index is a byte offset into the bit area, so one reading covers 32 bits starting at
      // bit 8 * index.
      return {true, Get32(kBitArea + index)};
    case 1:
      // R3840 follows R3839 directly (0x200 + 2 * 3840 = 0x2000), so one formula serves up to
      // R4167. The 32-bit read also takes in the next register; the compare mask selects what
      // counts.
      if (index <= 4167) return {true, Get32(kRegR0 + 2u * index)};
      if (index >= 5000 && index <= 8071) return {true, Get32(kRegR5000 + 2u * (index - 5000))};
      break;
    case 2:
      if (index > 4095) break;
      return {true, Get32(kRegD0 + 2u * index)};
    case 3:
      if (index > 255) break;
      return {true, Get16(kRegT0 + 2u * index)};
    case 4:
      if (index > 199) break;
      return {true, Get16(kRegC0 + 2u * index)};
    case 5:
      if (index > 55) break;
      return {true, Get32(kRegC200 + 4u * index)};
    case 6:
      if (index > 8191) break;
      return {true, Get16(kRegF0 + 2u * index)};
    default:
      break;
  }
  return {false, 0};
}

}  // namespace

void SkipNextBreakCheck() { gBreak.skipOnce = true; }
void DropSkipOnce() { gBreak.skipOnce = false; }

void ResetBreakCondition() {
  gBreak.setupIndex = kNoSetup;
  gBreak.waiting = true;
  gBreak.firstRead = true;
}

bool BreakChecksArmed() {
  // A pending skip counts as armed so that the next check uses it up; otherwise it would linger
  // and swallow a breakpoint set later.
  return gBreak.skipOnce || Get16(kBreakCount) != 0 || gMemory.image[kConditionKind] != 0;
}

bool CheckBreakHere() {
  // Nothing to check: the common case, kept cheap.
  if (!BreakChecksArmed()) return false;
  gBreak.checkAddress = gEngine.pc;
  return CheckBreak(gEngine.pc) != 0;
}

int CheckBreak(uint32_t address) {
  BreakMemory& b = gBreak;
  if (b.skipOnce) {
    b.skipOnce = false;
    return 0;
  }
  const unsigned count = Get16(kBreakCount);
  // The count comes from the image, so it is capped at 20 to keep the loop inside the address
  // table.
  const unsigned listed = count < kMaxBreakpoints ? count : kMaxBreakpoints;
  for (unsigned i = 0; i < listed; ++i) {
    if (Get16(kBreakAddresses + 2 * i) == address) {
      Set16(kBreakState, uint16_t(i + 1));
      Set16(kBreakAddress, uint16_t(address));
      return 1;
    }
  }
  const uint8_t condition = gMemory.image[kConditionKind];
  if (condition == 0 || condition > 3) return 0;
  const uint8_t kind = gMemory.image[kWatchKind];
  const uint16_t index = Get16(kWatchIndex);
  const Watched w = ReadWatched(kind, index);
  if (!w.ok) return 0;
  const uint32_t mask = Get32(kCompareMask);
  const uint32_t compare = Get32(kCompareValue);
  const uint32_t m = w.value & mask;
  const bool equal = m == (compare & mask);
  // The first reading becomes its own predecessor, so it cannot count as a change.
  if (b.firstRead) {
    b.lastValue = m;
    b.firstRead = false;
  }
  const bool changed = m != b.lastValue;
  b.lastValue = m;
  const bool hit = (condition == 1 && equal) || (condition == 2 && !equal) || (condition == 3 && changed);
  // A different setup starts waiting again, so a value remembered from another element is not
  // reported as a change.
  if (index != b.setupIndex || kind != b.setupKind || compare != b.setupValue || mask != b.setupMask) {
    b.setupIndex = index;
    b.setupKind = kind;
    b.setupValue = compare;
    b.setupMask = mask;
    b.waiting = true;
  }
  // Equal to 5 with readings 5, 4, 5: the first matches but keeps waiting, 4 ends the wait, and
  // the second 5 stops. A change condition waits for just one reading.
  if (b.waiting) {
    if (!hit || condition == 3) b.waiting = false;
    return 0;
  }
  if (!hit) return 0;
  Set16(kBreakState, 0xFFFF);
  Set16(kBreakAddress, uint16_t(b.checkAddress));
  if (condition != 3) b.waiting = true;
  return 1;
}

}  // namespace simvane
