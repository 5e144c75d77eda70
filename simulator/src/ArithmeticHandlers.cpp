// The four arithmetic operations, compare, increment and decrement, moves and the logic
// operations AND, OR, XOR and XNR.
// Even codes are the 16-bit forms, odd codes the 32-bit forms. Signed overflow wraps
// (done in unsigned arithmetic); signed division is done in 64 bits and truncated.

#include "HandlerSupport.h"

namespace simvane {
namespace {

// Sa and Sb of the three-operand layout: words 0 and 1, or words 1-2 and 3-4.
struct Sources {
  bool usable;
  uint32_t a, b;
};

Sources ReadSources(bool wide) {
  if (wide) {
    if (CheckDWordOperand(1, 1) || CheckDWordOperand(3, 2)) return {false, 0, 0};
    return {true, GetDWordOperand(1, 1), GetDWordOperand(3, 2)};
  }
  if (CheckWordOperand(0, 1) || CheckWordOperand(1, 2)) return {false, 0, 0};
  return {true, GetWordOperand(0, 1), GetWordOperand(1, 2)};
}

// What a three-operand instruction works on once its inputs and operands are checked.
struct Operation {
  bool go;  // false: the handler returns `result` at once
  uint16_t result;
  Sources s;
  int32_t cell;  // the destination, `destWords` words
};

// Enable input, sources and destination (word 2, or word 5 in the 32-bit form). The
// arithmetic boxes have the enable in input bit 1 (bit 0 selects unsigned), AND and OR
// have it as their only input, bit 0. A zero divisor, when asked for, is reported
// before the destination is looked at. A refused operand gives `refused`.
Operation Begin(bool wide, int destWords, unsigned enableBit = 1, bool divisorCheck = false,
                uint16_t refused = 0) {
  if (!Input(enableBit)) return {false, kNotExecuted, {}, kNoCell};
  const Sources s = ReadSources(wide);
  if (!s.usable) return {false, Refuse(refused), s, kNoCell};
  if (divisorCheck && s.b == 0) return {false, 2, s, kNoCell};
  const int32_t cell = OperandCell(wide ? 5 : 2, destWords);
  if (cell == kNoCell) return {false, refused, s, kNoCell};
  return {true, 0, s, cell};
}

// Sign fix-up of a signed sum or difference that overflowed: bit 1 for an overflow
// past the top (sign bit cleared), bit 2 past the bottom (sign bit set).
uint16_t SignedFlags(bool overflowUp, bool overflowDown, uint32_t& r, uint32_t sign) {
  if (overflowUp) {
    r &= ~sign;
    return 2;
  }
  if (overflowDown) {
    r |= sign;
    return 4;
  }
  return 0;
}

enum class AddOp { Add, Subtract };

uint16_t AddOrSubtract(AddOp op) {
  const bool wide = Wide();
  const Operation o = Begin(wide, wide ? 2 : 1);
  if (!o.go) return o.result;
  const Sources& s = o.s;
  const uint32_t mask = wide ? 0xFFFFFFFFu : 0xFFFFu, sign = wide ? 0x80000000u : 0x8000u;
  uint32_t r = (op == AddOp::Add ? s.a + s.b : s.a - s.b) & mask;
  uint16_t result = r == 0 ? 1 : 0;
  if (Input(0)) {
    if (op == AddOp::Add && r < s.a) result |= 2;
    if (op == AddOp::Subtract && s.a < s.b) result |= 4;
  } else {
    const int64_t sa = SignedValue(s.a, wide), sb = SignedValue(s.b, wide), sr = SignedValue(r, wide);
    if (op == AddOp::Add)
      result |= SignedFlags(sa > 0 && sb > 0 && sr < sa, sa < 0 && sb < 0 && sr > sa, r, sign);
    else
      result |= SignedFlags(sa > 0 && sb < 0 && sr < sa, sa < 0 && sb > 0 && sr > sa, r, sign);
  }
  WriteValue(o.cell, r, wide);
  return result;
}

// Writes a double-width result (32-bit for the 16-bit form, 64-bit for the 32-bit form)
// as low half, high half.
void WriteDouble(int32_t cell, uint32_t low, uint32_t high, bool wide) {
  if (wide) {
    Set32(uint32_t(cell), low);
    Set32(uint32_t(cell) + 4, high);
  } else {
    Set32(uint32_t(cell), (low & 0xFFFF) | high << 16);
  }
}

enum class LogicOp { And, Or, Xor, Xnr };

// AND, OR, XOR, XNR: D=0 when the stored result is 0. XOR and XNR report a refused
// operand as not executed.
uint16_t Logic(LogicOp op) {
  const bool wide = Wide();
  const bool exclusive = op == LogicOp::Xor || op == LogicOp::Xnr;
  const Operation o = Begin(wide, wide ? 2 : 1, 0, false, exclusive ? kNotExecuted : 0);
  if (!o.go) return o.result;
  uint32_t r;
  switch (op) {
    case LogicOp::And:
      r = o.s.a & o.s.b;
      break;
    case LogicOp::Or:
      r = o.s.a | o.s.b;
      break;
    case LogicOp::Xor:
      r = o.s.a ^ o.s.b;
      break;
    default:
      r = ~(o.s.a ^ o.s.b);
      break;
  }
  if (!wide) r &= 0xFFFF;
  WriteValue(o.cell, r, wide);
  return r == 0 ? 1 : 0;
}

uint16_t Step(bool up) {
  const bool wide = Wide();
  if (!Input(0)) return kNotExecuted;
  const int32_t cell = OperandCell(0, wide ? 2 : 1);
  if (cell == kNoCell) return 0;
  const uint32_t top = wide ? 0x7FFFFFFFu : 0x7FFFu, mask = wide ? 0xFFFFFFFFu : 0xFFFFu;
  const uint32_t v = ReadValue(cell, wide);
  const uint32_t r = (up ? v + 1 : v - 1) & mask;
  WriteValue(cell, r, wide);
  return up ? (v == top ? 1 : 0) : (r == top ? 1 : 0);
}

uint16_t Move(bool complement) {
  const bool wide = Wide();
  if (!Input(0)) return 0;
  const unsigned mask = wide ? 3 : 1;
  if (wide ? CheckDWordOperand(0, mask) : CheckWordOperand(0, mask)) return Refuse();
  const int32_t cell = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  if (cell == kNoCell) return 0;
  uint32_t v = wide ? GetDWordOperand(0, mask) : GetWordOperand(0, mask);
  if (complement) v = ~v;
  WriteValue(cell, v, wide);
  return 0;
}

}  // namespace

uint16_t AddFunction() { return AddOrSubtract(AddOp::Add); }
uint16_t SubtractFunction() { return AddOrSubtract(AddOp::Subtract); }

uint16_t MultiplyFunction() {
  const bool wide = Wide();
  const Operation o = Begin(wide, wide ? 4 : 2);
  if (!o.go) return o.result;
  const Sources& s = o.s;
  uint64_t p;
  uint16_t result = 0;
  if (Input(0)) {
    p = uint64_t(s.a) * s.b;
  } else {
    const int64_t sp = SignedValue(s.a, wide) * SignedValue(s.b, wide);
    p = uint64_t(sp);
    if (sp < 0) result |= 2;
  }
  if (wide)
    WriteDouble(o.cell, uint32_t(p), uint32_t(p >> 32), true);
  else
    Set32(uint32_t(o.cell), uint32_t(p));
  if (p == 0) result |= 1;
  return result;
}

uint16_t DivideFunction() {
  const bool wide = Wide();
  const Operation o = Begin(wide, wide ? 4 : 2, 1, true);
  if (!o.go) return o.result;
  const Sources& s = o.s;
  uint32_t q, r;
  if (Input(0)) {
    q = s.a / s.b;
    r = s.a % s.b;
  } else {
    const int64_t sa = SignedValue(s.a, wide), sb = SignedValue(s.b, wide);
    q = uint32_t(uint64_t(sa / sb));
    r = uint32_t(uint64_t(sa % sb));
  }
  if (!wide) {
    q &= 0xFFFF;
    r &= 0xFFFF;
  }
  WriteDouble(o.cell, q, r, wide);
  return q == 0 ? 1 : 0;
}

uint16_t CompareFunction() {
  const bool wide = Wide();
  if (!Input(1)) return kNotExecuted;
  const Sources s = ReadSources(wide);
  if (!s.usable) return Refuse(kNotExecuted);
  const int64_t a = Input(0) ? int64_t(s.a) : SignedValue(s.a, wide);
  const int64_t b = Input(0) ? int64_t(s.b) : SignedValue(s.b, wide);
  return a > b ? 2 : a == b ? 1 : 4;
}

uint16_t IncrementFunction() { return Step(true); }
uint16_t DecrementFunction() { return Step(false); }
uint16_t MoveFunction() { return Move(false); }
uint16_t MoveNotFunction() { return Move(true); }
uint16_t AndFunction() { return Logic(LogicOp::And); }
uint16_t OrFunction() { return Logic(LogicOp::Or); }
uint16_t XorFunction() { return Logic(LogicOp::Xor); }
uint16_t XnrFunction() { return Logic(LogicOp::Xnr); }

}  // namespace simvane
