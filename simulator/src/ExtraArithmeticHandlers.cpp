// Single-operand arithmetic (NEG, ABS, EXT, SQRT), block sums and means (SUM, MEAN) and
// the 48-bit division DIV48. Odd codes are the 32-bit forms; arithmetic wraps in the
// operand's width.

#include <cmath>

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr uint32_t kMaxSum = 511, kMaxMean = 256;

// NEG and ABS on the register of word 0: the most negative value stays as it is.
uint16_t Negate(bool onlyNegative) {
  if (!Input(0)) return 0;
  const bool wide = Wide();
  const int32_t d = OperandCell(0, wide ? 2 : 1);
  if (d == kNoCell) return 0;
  const uint32_t v = ReadValue(d, wide);
  if (!onlyNegative || SignedValue(v, wide) < 0) WriteValue(d, 0u - v, wide);
  return 0;
}

// A 48-bit value: three registers, the least significant first.
uint64_t Read48(int32_t cell) {
  return Get16(uint32_t(cell)) | uint64_t(Get16(uint32_t(cell) + 2)) << 16 |
         uint64_t(Get16(uint32_t(cell) + 4)) << 32;
}
int64_t Signed48(uint64_t v) { return int64_t(v << 16) >> 16; }

}  // namespace

uint16_t NegateFunction() { return Negate(false); }
uint16_t AbsoluteFunction() { return Negate(true); }

// EXT: the register after D (word 0) := 0xFFFF when D is negative, else 0.
uint16_t ExtendFunction() {
  if (!Input(0)) return 0;
  const int32_t d = OperandCell(0, 2);
  if (d == kNoCell) return 0;
  Set16(uint32_t(d) + 2, int16_t(Get16(uint32_t(d))) < 0 ? 0xFFFF : 0);
  return 0;
}

// SQRT: D (word 1, or 2) := the integer part of the square root of S (a signed value in
// word 0, or 0-1); ERR for a negative S.
uint16_t SquareRootFunction() {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  uint32_t s;
  if (!ValueOperand(0, 1, wide, s)) return 0;
  const int32_t d = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  if (d == kNoCell) return 0;
  const int64_t v = SignedValue(s, wide);
  if (v < 0) return 1;
  WriteValue(d, uint32_t(std::floor(std::sqrt(double(v)))), wide);
  return 0;
}

// SUM: D (word 2) := the wrapping sum of N (a value in word 0, 0..511) registers or
// 32-bit entries from S (word 1); N of 512 or more does nothing.
uint16_t SumFunction() {
  if (!Input(0)) return 0;
  const bool wide = Wide();
  uint32_t n;
  if (!ValueOperand(0, 1, false, n) || n > kMaxSum) return 0;
  if (CheckIndexedRef(1, wide ? 1 : 0)) return Refuse(0);
  const Entries s = n > 0 ? TableOperand(1, n, wide) : Entries{0, wide};
  const int32_t d = s.cell == kNoCell ? kNoCell : OperandCell(2, wide ? 2 : 1);
  if (d == kNoCell) return 0;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < n; ++i) sum += s.Get(i);
  WriteValue(d, sum, wide);
  return 0;
}

// MEAN: D (word 2) := the unsigned mean of N registers or 32-bit entries from S (word 1).
// Word 0 below 256 holds N - 1, a larger one names a register holding N; N is 2..256.
uint16_t MeanFunction() {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  uint32_t n;
  if (!LengthOperand(0, 0, 255, n)) return 0;
  if (n < 2 || n > kMaxMean) return 1;
  const Entries s = TableOperand(1, n, wide);
  const int32_t d = s.cell == kNoCell ? kNoCell : OperandCell(2, wide ? 2 : 1);
  if (d == kNoCell) return 0;
  uint32_t sum = 0;  // 16-bit entries cannot overflow it; 32-bit entries wrap
  for (uint32_t i = 0; i < n; ++i) sum += s.Get(i);
  WriteValue(d, sum / n, wide);
  return 0;
}

// DIV48: D := Sa / Sb, each three registers (words 0, 1, 2), signed unless the second
// input (bit 0) is on, the quotient truncated toward zero; ERR for a zero divisor, D=0
// for a zero quotient. EN is input bit 1.
uint16_t Divide48Function() {
  if (!Input(1)) return kNotExecuted;
  const int32_t a = OperandCell(0, 3);
  if (a == kNoCell) return 0;
  const int32_t b = OperandCell(1, 3);
  if (b == kNoCell) return 0;
  const uint64_t sa = Read48(a), sb = Read48(b);
  if (sb == 0) return 2;
  const int32_t d = OperandCell(2, 3);
  if (d == kNoCell) return 0;
  const uint64_t q = (Input(0) ? sa / sb : uint64_t(Signed48(sa) / Signed48(sb))) & 0xFFFF'FFFF'FFFFu;
  for (uint32_t k = 0; k < 3; ++k) Set16(uint32_t(d) + 2 * k, uint16_t(q >> (16 * k)));
  return q == 0 ? 1 : 0;
}

}  // namespace simvane
