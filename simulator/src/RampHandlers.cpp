// RAMP (a register moved between two limits over a time or at a rate, on the 10 ms
// ticks) and RAMP2 (an output following a target with acceleration and deceleration
// times, in milliseconds). Both keep their state in registers of the program.

#include "Engine.h"
#include "HandlerSupport.h"

namespace simvane {
namespace {

// RAMP's state in the register after D.
enum RampState : uint16_t {
  kRising = 1,
  kFalling = 129,
  kAtUpper = 16386,
  kAtLower = 8322,
  kRampError = 8192,
};

constexpr uint16_t kRampErr = 1, kRampAsl = 2, kRampAsu = 4;

// A 16-bit limit of RAMP: a constant whose bits 14-15 come from the option word, or the
// value of the register the word names.
bool RampLimit(int i, bool constant, uint16_t highBits, int16_t& limit) {
  uint32_t v;
  if (constant)
    v = (OperandWord(i) & 0x3FFF) | highBits;
  else if (!ValueOperand(i, 0, false, v))
    return false;
  limit = int16_t(uint16_t(v));
  return true;
}

uint32_t Scaled(uint64_t v, uint64_t times, uint64_t over) { return uint32_t(v * times / over); }

}  // namespace

// RAMP: option word 0 (bit 0: Su is a constant; bits 6-7 and 14-15: bits 14-15 of the
// constant Su and Sl), PV (word 1, constant with head flag 0x0200), the tick register Tn
// (word 2), Sl (word 3, constant with 0x0100), Su (word 4), D and its state register
// (word 5). Inputs EN (bit 2, its rising edge in the pulse form), PAU, U/D; outputs ERR,
// ASL, ASU. A started ramp runs on every scan until it reaches its limit.
uint16_t RampFunction() {
  const uint16_t option = OperandWord(0);
  uint32_t pv;
  int16_t lower, upper;
  if (!ValueOperand(1, 2, false, pv) || !RampLimit(3, IsConstOperand(1), option & 0xC000, lower) ||
      !RampLimit(4, option & 1, uint16_t((option & 0x00C0) << 8), upper))
    return kRampErr;
  const int32_t tn = OperandCell(2, 1);
  if (tn == kNoCell) return kRampErr;
  const int32_t d = OperandCell(5, 2);
  if (d == kNoCell) return kRampErr;
  const uint32_t stateCell = uint32_t(d) + 2;
  const bool error = lower >= upper;
  if (Input(2)) {
    Set16(uint32_t(tn), 0);
    if (error) {
      Set16(stateCell, kRampError);
      return kRampErr;
    }
    Set16(uint32_t(d), uint16_t(Input(0) ? lower : upper));
    Set16(stateCell, Input(0) ? kRising : kFalling);
    return 0;
  }
  const uint16_t state = Get16(stateCell);
  switch (state) {
    case kRampError:
      return kRampErr;
    case kAtLower:
      return kRampAsl;
    case kAtUpper:
      return kRampAsu;
    case kRising:
    case kFalling:
      break;
    default:
      return 0;
  }
  if (error) {
    Set16(stateCell, kRampError);
    return kRampErr;
  }
  uint16_t ticks = Get16(uint32_t(tn));
  if (!Input(1)) ticks = uint16_t(ticks + Get16(kTicks));
  const uint32_t span = uint16_t(upper - lower);
  uint32_t step;
  if (GetBit(kM1974)) {  // rate mode: PV per tick
    step = uint32_t(ticks) * pv;
    if (step >= span) {
      step = span;
      ticks = uint16_t(span / pv);
    }
  } else if (ticks >= pv) {  // time mode: PV ticks for the whole span
    step = span;
    ticks = uint16_t(pv);
  } else {
    step = Scaled(span, ticks, pv);
  }
  Set16(uint32_t(tn), ticks);
  const bool falling = state == kFalling;
  uint16_t result = 0;
  if (step >= span) {
    Set16(stateCell, falling ? kAtLower : kAtUpper);
    result = falling ? kRampAsl : kRampAsu;
  }
  Set16(uint32_t(d), uint16_t(falling ? upper - int32_t(step) : lower + int32_t(step)));
  return result;
}

// RAMP2: option word 0 (bit 0: Om is a constant), Om (word 1), Ta (word 2, constant with
// head flag 0x0100), Td (word 3, constant with 0x0200), the target register Rt (word 4),
// the output Rc (word 5) and three work registers WR (word 6: last target, time position
// in ms, direction). Input EN (bit 0); outputs ACC, DEC. The time is the milliseconds of
// this scan, each counted once. EN off clears Rc and the work area.
uint16_t Ramp2Function() {
  const uint16_t option = OperandWord(0);
  uint32_t om, ta, td;
  if (option & 1)
    om = OperandWord(1);
  else if (!ValueOperand(1, 0, false, om))
    return 0;
  if (!ValueOperand(2, 1, false, ta) || !ValueOperand(3, 2, false, td)) return 0;
  const int32_t rt = OperandCell(4, 1);
  if (rt == kNoCell) return 0;
  const int32_t rc = OperandCell(5, 1);
  if (rc == kNoCell) return 0;
  const int32_t wr = BlockCell(6, 1, 3);
  if (wr == kNoCell) return 0;
  const uint32_t lastTarget = uint32_t(wr), position = lastTarget + 2, direction = lastTarget + 4;
  if (!Input(0)) {
    Set16(uint32_t(rc), 0);
    Set16(lastTarget, 0);
    Set16(position, 0);
    return 0;
  }
  const uint32_t target = Get16(uint32_t(rt)), dt = ScanMilliseconds();
  uint32_t out = Get16(uint32_t(rc));
  // The time position on the full-scale ramp of an output value.
  const auto positionOf = [om](uint32_t value, uint32_t time) {
    return om == 0 ? 0 : Scaled(value, time, om);
  };
  if (target != Get16(lastTarget)) {
    Set16(lastTarget, uint16_t(target));
    const bool down = out > target;
    Set16(direction, down ? 0 : 1);
    Set16(position, uint16_t(positionOf(out, down ? td : ta)));
  }
  uint16_t result;
  if (Get16(direction) != 0) {
    const uint32_t time = Get16(position) + dt;
    out = ta == 0 ? om : Scaled(time, om, ta);
    result = 1;
    if (out >= om) {
      out = om;
      result = 0;
    }
    if (target <= out) {
      out = target;
      result = 0;
    }
    Set16(position, uint16_t(result == 0 ? positionOf(out, ta) : time));
  } else {
    const uint32_t before = Get16(position);
    const uint32_t time = before > dt ? before - dt : 0;
    out = td == 0 ? Get16(lastTarget) : Scaled(time, om, td);
    result = 2;
    Set16(position, uint16_t(time));
    if (out <= target) {
      out = target;
      Set16(position, uint16_t(positionOf(out, td)));
      result = 0;
    }
  }
  Set16(uint32_t(rc), uint16_t(out));
  return result;
}

}  // namespace simvane
