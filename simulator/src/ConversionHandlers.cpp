// Number-code conversions: ->BCD, ->BIN, B->G, G->B, DECOD, ENCOD, ->7SG, ->SEC and
// ->HMS. A value, count or position out of range reports ERR (or OVR) and writes
// nothing; a refused operand sets the operand error flag and writes nothing.

#include "HandlerSupport.h"

namespace simvane {
namespace {

// B->G and G->B have one code each; head flag 0x0200 selects the 32-bit form (S in words
// 0-1, D in word 2) instead of the 16-bit one (S in word 0, D in word 1).
struct GrayOperands {
  bool go;
  bool wide;
  uint32_t s;
  int32_t d;
};

GrayOperands GrayBegin() {
  const bool wide = gEngine.headWord & 0x0200;
  SetVarLength(wide ? 8 : 6);
  GrayOperands g{false, wide, 0, kNoCell};
  if (!Input(0) || !ValueOperand(0, 1, wide, g.s)) return g;
  g.d = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  g.go = g.d != kNoCell;
  return g;
}

}  // namespace

// ->BCD: S (a value in word 0, or words 0-1) as 4 (8) BCD digits into D.
uint16_t ToBcdFunction() {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  uint32_t s;
  if (!ValueOperand(0, 1, wide, s)) return kNotExecuted;
  const int32_t d = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  if (d == kNoCell) return kNotExecuted;
  if (s > (wide ? 99'999'999u : 9'999u)) return 1;
  uint32_t bcd = 0;
  for (unsigned shift = 0; s != 0; shift += 4, s /= 10) bcd |= (s % 10) << shift;
  WriteValue(d, bcd, wide);
  return 0;
}

// ->BIN: the 4 (8) BCD digits of S into D as a binary number. S is a value in word 0, or
// a 32-bit register named by word 1.
uint16_t ToBinaryFunction() {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  uint32_t s;
  if (!ValueOperand(0, wide ? 0 : 1, wide, s)) return kNotExecuted;
  const int32_t d = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  if (d == kNoCell) return kNotExecuted;
  uint32_t value = 0;
  for (int digit = (wide ? 8 : 4) - 1; digit >= 0; --digit) {
    const uint32_t nibble = (s >> (4 * digit)) & 15;
    if (nibble > 9) return 1;
    value = value * 10 + nibble;
  }
  WriteValue(d, value, wide);
  return 0;
}

uint16_t BinaryToGrayFunction() {
  const GrayOperands g = GrayBegin();
  if (g.go) WriteValue(g.d, g.s ^ (g.s >> 1), g.wide);
  return 0;
}

uint16_t GrayToBinaryFunction() {
  const GrayOperands g = GrayBegin();
  if (!g.go) return 0;
  uint32_t v = g.s;
  for (unsigned shift = 1; shift < (g.wide ? 32u : 16u); shift <<= 1) v ^= v >> shift;
  WriteValue(g.d, v, g.wide);
  return 0;
}

// DECOD: the Nl bits of the register S (word 0) from bit Ns select one bit of the field
// of 2^Nl bits at D (word 1), which is cleared first. Ns (word 2) is 0..15, Nl (word 3)
// 1..8, each immediate or in a register.
uint16_t DecoderFunction() {
  if (!Input(0)) return kNotExecuted;
  uint32_t ns, nl;
  if (!ImmediateOrRegister(2, 0, 15, ns)) return kNotExecuted;
  if (ns > 15) return 1;
  if (!ImmediateOrRegister(3, 1, 8, nl)) return kNotExecuted;
  if (nl < 1 || nl > 8) return 1;
  const bool twoRegisters = ns + nl > 16;
  const uint32_t fieldWords = ((1u << nl) - 1) / 16 + 1;
  const int32_t s = OperandCell(0, twoRegisters ? 2 : 1);
  if (s == kNoCell) return kNotExecuted;
  const int32_t d = BlockCell(1, 1, fieldWords);
  if (d == kNoCell) return kNotExecuted;
  const uint32_t value = ReadValue(s, twoRegisters);
  const uint32_t k = (value >> ns) & ((1u << nl) - 1);
  for (uint32_t i = 0; i < fieldWords; ++i) Set16(uint32_t(d) + 2 * i, 0);
  Set16(uint32_t(d) + 2 * (k / 16), uint16_t(1u << (k % 16)));
  return 0;
}

// ENCOD: D := position of the highest (H/L, input bit 0, on: 1..Nl) or lowest (0..Nl-1)
// set bit among bits Ns..Ns+Nl-1 of the register S (word 0) and the registers after it.
// Ns (word 2) is 0..15; Nl (word 3) is 2..256, an immediate word holding Nl - 1 or a
// register. No set bit: D=0 (result 1) and D unchanged.
uint16_t EncoderFunction() {
  if (!Input(1)) return kNotExecuted;
  uint32_t ns, nl;
  if (!ImmediateOrRegister(2, 0, 15, ns) || !LengthOperand(3, 0, 255, nl)) return kNotExecuted;
  if (ns > 15 || nl < 2 || nl > 256) return 2;
  const int32_t s = BlockCell(0, 1, (ns + nl + 15) / 16);
  if (s == kNoCell) return kNotExecuted;
  const int32_t d = OperandCell(1, 1);
  if (d == kNoCell) return kNotExecuted;
  const auto bitAt = [s, ns](uint32_t k) {
    const uint32_t n = ns + k;
    return (Get16(uint32_t(s) + 2 * (n / 16)) >> (n % 16)) & 1;
  };
  int32_t position = -1;
  if (Input(0)) {
    for (uint32_t k = nl; k-- > 0 && position < 0;)
      if (bitAt(k)) position = int32_t(k + 1);
  } else {
    for (uint32_t k = 0; k < nl && position < 0; ++k)
      if (bitAt(k)) position = int32_t(k);
  }
  if (position < 0) return 1;
  Set16(uint32_t(d), uint16_t(position));
  return 0;
}

// ->7SG: segment patterns of the N + 1 low hex digits of S (a value in word 0), two to a
// register from D (word 1); N (word 2) is 0..3, immediate or in a register.
uint16_t SevenSegmentFunction() {
  if (!Input(0)) return kNotExecuted;
  uint32_t n, s;
  if (!ImmediateOrRegister(2, 0, 3, n)) return kNotExecuted;
  if (n > 3) return 1;
  if (!ValueOperand(0, 1, false, s)) return kNotExecuted;
  const int32_t d = BlockCell(1, 1, n >= 2 ? 2 : 1);
  if (d == kNoCell) return kNotExecuted;
  const auto pattern = [s](unsigned digit) { return uint16_t(SevenSegPattern(s >> (4 * digit))); };
  Set16(uint32_t(d), n == 0 ? pattern(0) : uint16_t(pattern(0) | pattern(1) << 8));
  if (n == 2) Set16(uint32_t(d) + 2, pattern(2));
  if (n == 3) Set16(uint32_t(d) + 2, uint16_t(pattern(2) | pattern(3) << 8));
  return 0;
}

// ->SEC: seconds, minutes, hours (three signed registers from word 0) as a second count
// in the 32-bit register of word 1; D=0 when the count is 0.
uint16_t ToSecondsFunction() {
  if (!Input(0)) return kNotExecuted;
  const int32_t s = BlockCell(0, 1, 3);
  if (s == kNoCell) return kNotExecuted;
  const int32_t d = OperandCell(1, 2);
  if (d == kNoCell) return kNotExecuted;
  const auto part = [s](unsigned i) { return int32_t(int16_t(Get16(uint32_t(s) + 2 * i))); };
  const int32_t seconds = part(0) + 60 * part(1) + 3600 * part(2);
  Set32(uint32_t(d), uint32_t(seconds));
  return seconds == 0 ? 1 : 0;
}

// ->HMS: a signed second count (a value in words 0-1) as seconds, minutes and hours in
// three registers from word 2, each truncated toward zero. D=0 for a count of 0; OVR
// when the hours would not fit a register.
uint16_t ToHmsFunction() {
  if (!Input(0)) return kNotExecuted;
  uint32_t raw;
  if (!ValueOperand(0, 1, true, raw)) return kNotExecuted;
  const int32_t d = BlockCell(2, 1, 3);
  if (d == kNoCell) return kNotExecuted;
  const int32_t s = int32_t(raw);
  if (s > 117'964'799 || s < -117'968'399) return 2;
  Set16(uint32_t(d), uint16_t(s % 60));
  Set16(uint32_t(d) + 2, uint16_t(s / 60 % 60));
  Set16(uint32_t(d) + 4, uint16_t(s / 3600));
  return s == 0 ? 1 : 0;
}

}  // namespace simvane
