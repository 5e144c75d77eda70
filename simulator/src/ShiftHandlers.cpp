// Shifts and rotations of a register (SHFL, SHFR, ROTL, ROTR) and the zone compare
// ZNCMP. Odd codes are the 32-bit forms; a count outside 1..16 (1..32) reports ERR and
// changes nothing.

#include "HandlerSupport.h"

namespace simvane {
namespace {

enum class Direction { Left, Right };

// N (a value in word 0, 1 to the width) and the register D (word 1) of a shift or
// rotation whose enable input is `enableBit`.
struct Operands {
  bool go;
  uint16_t result;  // the handler's result when it stops here
  uint32_t n;
  int32_t cell;
  unsigned width;
  uint64_t value;
};

Operands Prepare(unsigned enableBit) {
  const bool wide = Wide();
  Operands o{false, kNotExecuted, 0, kNoCell, wide ? 32u : 16u, 0};
  if (!Input(enableBit) || !ValueOperand(0, 1, false, o.n)) return o;
  if (o.n < 1 || o.n > o.width) {
    o.result = 2;
    return o;
  }
  o.cell = OperandCell(1, wide ? 2 : 1);
  if (o.cell == kNoCell) return o;
  o.value = ReadValue(o.cell, wide);
  o.go = true;
  return o;
}

uint64_t Mask(unsigned width) { return (uint64_t(1) << width) - 1; }

// The vacated bits are all 1 with INB (input bit 0) on; OTB is the last bit shifted out.
uint16_t Shift(Direction direction) {
  const Operands o = Prepare(1);
  if (!o.go) return o.result;
  const uint64_t fill = Input(0) ? Mask(o.n) : 0;
  uint64_t r;
  uint16_t out;
  if (direction == Direction::Left) {
    out = uint16_t((o.value >> (o.width - o.n)) & 1);
    r = ((o.value << o.n) | fill) & Mask(o.width);
  } else {
    out = uint16_t((o.value >> (o.n - 1)) & 1);
    r = (o.value >> o.n) | fill << (o.width - o.n);
  }
  WriteValue(o.cell, uint32_t(r), o.width == 32);
  return out;
}

// OTB is the bit that went round: the new bit 0 (left) or the new top bit (right).
uint16_t Rotate(Direction direction) {
  const Operands o = Prepare(0);
  if (!o.go) return o.result;
  const uint64_t v = o.value;
  uint64_t r;
  if (direction == Direction::Left)
    r = ((v << o.n) | (v >> (o.width - o.n))) & Mask(o.width);
  else
    r = ((v >> o.n) | (v << (o.width - o.n))) & Mask(o.width);
  WriteValue(o.cell, uint32_t(r), o.width == 32);
  return uint16_t(direction == Direction::Left ? r & 1 : (r >> (o.width - 1)) & 1);
}

}  // namespace

uint16_t ShiftLeftFunction() { return Shift(Direction::Left); }
uint16_t ShiftRightFunction() { return Shift(Direction::Right); }
uint16_t RotateLeftFunction() { return Rotate(Direction::Left); }
uint16_t RotateRightFunction() { return Rotate(Direction::Right); }

// ZNCMP: signed zone test of the register S against Sl..Su (values): INZ, S>U, S<L, or
// ERR when Su < Sl. 16-bit: Su, Sl, S in words 0-2; 32-bit: words 1-2, 3-4 and 5.
uint16_t ZoneCompareFunction() {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  uint32_t upper, lower;
  if (!ValueOperand(wide ? 1 : 0, 1, wide, upper) || !ValueOperand(wide ? 3 : 1, 2, wide, lower))
    return kNotExecuted;
  const int32_t cell = OperandCell(wide ? 5 : 2, wide ? 2 : 1);
  if (cell == kNoCell) return kNotExecuted;
  const int64_t su = SignedValue(upper, wide), sl = SignedValue(lower, wide);
  const int64_t s = SignedValue(ReadValue(cell, wide), wide);
  if (su < sl) return 8;
  if (s > su) return 2;
  return s < sl ? 4 : 1;
}

}  // namespace simvane
