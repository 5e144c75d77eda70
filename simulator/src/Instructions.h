#pragma once
// The bit instructions as both interpreters execute them: contacts on the power stack,
// the coils with their edge images and disable flags, and the power operations of the
// one-word instructions. A bit is named by its byte in the bit area and its mask, so
// the pre-decoded program can hand over what it worked out once.

#include <cstdint>

#include "Core.h"

namespace simvane {

struct BitRef {
  uint16_t byte;  // byte index in the bit area (and in its parallel images)
  uint8_t mask;
};

inline BitRef BitOf(unsigned n) {
  n &= 0xFFF;
  return {uint16_t(n >> 3), uint8_t(1u << (n & 7))};
}

inline bool TestBit(uint32_t area, BitRef b) { return gMemory.image[area + b.byte] & b.mask; }
inline void PutBit(uint32_t area, BitRef b, bool v) {
  uint8_t& cell = gMemory.image[area + b.byte];
  cell = v ? uint8_t(cell | b.mask) : uint8_t(cell & ~b.mask);
}
inline void PutEdges(BitRef b, bool rising, bool falling) {
  PutBit(kRisingEdges, b, rising);
  PutBit(kFallingEdges, b, falling);
}

// How a contact combines its value with the power: LD, push-LD, AND, OR (classes 4-11
// taken in pairs; the odd class of a pair is the NOT form).
enum class ContactKind : uint8_t { Load, Push, And, Or };

inline ContactKind ContactKindOf(unsigned cls) { return ContactKind((cls - 4) >> 1); }

// The power stack after a contact whose value (the NOT already applied) is v. AND and
// OR leave the power alone when it is already decided.
inline uint16_t ApplyContact(ContactKind kind, uint16_t stack, bool v) {
  switch (kind) {
    case ContactKind::Load:
      return uint16_t((stack & ~1u) | unsigned(v));
    case ContactKind::Push:
      return uint16_t(stack << 1 | unsigned(v));
    case ContactKind::And:
      return (stack & 1) ? uint16_t((stack & ~1u) | unsigned(v)) : stack;
    default:
      return (stack & 1) ? stack : uint16_t((stack & ~1u) | unsigned(v));
  }
}

// OUT and OUT NOT: a forced bit only loses its edge bits; otherwise the bit takes `on`
// and the edge bit of its direction is 1 exactly when this execution changed it.
inline void OutCoil(BitRef b, bool on) {
  if (TestBit(kDisableFlags, b)) {
    PutEdges(b, false, false);
    return;
  }
  const bool was = TestBit(kBitArea, b);
  if (on) {
    if (!was)
      PutEdges(b, true, false);
    else
      PutBit(kRisingEdges, b, false);
  } else {
    if (was)
      PutEdges(b, false, true);
    else
      PutBit(kFallingEdges, b, false);
  }
  PutBit(kBitArea, b, on);
}

// Set (value 1) and reset (value 0) coils: with power and no force the bit takes the
// value; the edge bit of that direction is 1 exactly when this execution changed it.
inline void LatchCoil(BitRef b, bool value, bool power) {
  if (power && !TestBit(kDisableFlags, b) && TestBit(kBitArea, b) != value) {
    PutBit(kBitArea, b, value);
    PutEdges(b, value, !value);
  } else {
    PutBit(value ? kRisingEdges : kFallingEdges, b, false);
  }
}

// An OUT coil inside a master-control block that is off.
inline void SwitchOffCoil(BitRef b) {
  if (TestBit(kDisableFlags, b)) {
    PutEdges(b, false, false);
    return;
  }
  if (TestBit(kBitArea, b)) {
    PutBit(kBitArea, b, false);
    PutBit(kFallingEdges, b, true);
  } else {
    PutBit(kFallingEdges, b, false);
  }
  PutBit(kRisingEdges, b, false);
}

// AND block and OR block: pop, then combine the popped power with the power before.
inline uint16_t AndBlock(uint16_t stack) {
  const bool before = stack & 1;
  stack >>= 1;
  return uint16_t((stack & ~1u) | unsigned(before && (stack & 1)));
}
inline uint16_t OrBlock(uint16_t stack) {
  const bool before = stack & 1;
  stack >>= 1;
  return uint16_t((stack & ~1u) | unsigned(before || (stack & 1)));
}

// Edge of power against history bit `history` (the word before the instruction):
// falling (0xE8) or rising (0xEA); the history bit takes the power before.
inline uint16_t PowerEdge(uint16_t stack, int history, bool rising) {
  const bool hist = HistoryBit(history);
  const bool before = stack & 1;
  SetHistoryBit(history, before);
  const bool now = rising ? (!hist && before) : (hist && !before);
  return uint16_t((stack & ~1u) | unsigned(now));
}

}  // namespace simvane
