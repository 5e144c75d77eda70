// Conversions by formula or table and range tests: LCNV (linear formulas), MLC (linear
// interpolation through a table of points) and BKCMP (one result bit per range).

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr uint32_t kMaxCount = 64, kMaxPoints = 255, kMaxRanges = 256;

int32_t Signed16(uint16_t v) { return int16_t(v); }

// y1 + (dy x dx) / span, the product wrapped to 32 bits, the quotient truncated toward
// zero, the result kept to 16 bits.
uint16_t Interpolate(int32_t y1, int64_t dy, int64_t dx, int64_t span) {
  const int32_t product = int32_t(uint32_t(uint64_t(dy * dx)));
  return uint16_t(int64_t(y1) + int64_t(product) / span);
}

struct Block {
  int32_t cell;
  uint16_t At(uint32_t i) const { return Get16(uint32_t(cell) + 2 * i); }
  void Set(uint32_t i, uint16_t v) const { Set16(uint32_t(cell) + 2 * i, v); }
};

}  // namespace

// LCNV: mode Md (word 0, 0..3), S (word 1), the parameter table Ts (word 2), D (word 3),
// L (a value in word 4, 1..64). Modes 0 and 1: D = y1 + (S - x1)(y2 - y1) / (x2 - x1) with
// (x1, x2, y1, y2) from Ts, shared or per entry; modes 2 and 3: D = S x a / b + c with
// (a, b, c) from Ts, shared or per entry, kept only below 32768. A parameter set that
// would divide by zero leaves its D alone. EN is input bit 0; the result is always 0.
uint16_t LinearConversionFunction() {
  if (!Input(0)) return 0;
  uint32_t count;
  if (!ValueOperand(4, 1, false, count) || count < 1 || count > kMaxCount) return 0;
  const uint16_t mode = OperandWord(0);
  if (mode > 3) return 0;
  const uint32_t setSize = mode < 2 ? 4 : 3;
  const bool perEntry = mode % 2 == 1;
  const Block s{BlockCell(1, 1, count)};
  if (s.cell == kNoCell) return 0;
  const Block ts{BlockCell(2, 1, perEntry ? setSize * count : setSize)};
  if (ts.cell == kNoCell) return 0;
  const Block d{BlockCell(3, 1, count)};
  if (d.cell == kNoCell) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t p = perEntry ? setSize * i : 0;
    if (mode < 2) {
      const int32_t x1 = Signed16(ts.At(p)), x2 = Signed16(ts.At(p + 1));
      const int32_t y1 = Signed16(ts.At(p + 2)), y2 = Signed16(ts.At(p + 3));
      if (x1 != x2) d.Set(i, Interpolate(y1, y2 - y1, Signed16(s.At(i)) - x1, x2 - x1));
    } else {
      const uint32_t a = ts.At(p), b = ts.At(p + 1);
      const int32_t c = Signed16(ts.At(p + 2));
      if (b == 0) continue;
      const int32_t product = int32_t(uint32_t(s.At(i)) * a);
      const int64_t v = int64_t(product) / int64_t(b) + c;
      if (v < 32768) d.Set(i, uint16_t(v));
    }
  }
  return 0;
}

// MLC: N inputs from Rs (word 0; N a value in word 1, 1..64) through the P points (a
// value in word 4, 2..255) of the tables Tx and Ty (words 2, 3) into D (word 5): x to y,
// or y to x with X/Y (input bit 0) on. An input outside the table extends its end
// segment and reports OVR. EN is input bit 1.
uint16_t MultiLinearFunction() {
  if (!Input(1)) return kNotExecuted;
  uint32_t count, points;
  if (!ValueOperand(1, 1, false, count) || !ValueOperand(4, 2, false, points)) return kNotExecuted;
  if (count < 1 || count > kMaxCount || points < 2 || points > kMaxPoints) return 0;
  const Block rs{BlockCell(0, 1, count)}, tx{BlockCell(2, 1, points)}, ty{BlockCell(3, 1, points)},
      d{BlockCell(5, 1, count)};
  if (rs.cell == kNoCell || tx.cell == kNoCell || ty.cell == kNoCell || d.cell == kNoCell)
    return kNotExecuted;
  const Block& t = Input(0) ? ty : tx;
  const Block& u = Input(0) ? tx : ty;
  const bool rising = Signed16(t.At(0)) < Signed16(t.At(1));
  bool outside = false;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t x = Signed16(rs.At(i));
    uint32_t e = points - 2;
    bool found = false;
    if (rising ? x < Signed16(t.At(0)) : x > Signed16(t.At(0))) {
      e = 0;
      outside = true;
      found = true;
    }
    for (uint32_t j = 1; j < points && !found; ++j) {
      const int32_t tj = Signed16(t.At(j));
      if (rising ? x <= tj : x >= tj) {
        e = j - 1;
        found = true;
      }
    }
    if (!found) outside = true;
    const int32_t x1 = Signed16(t.At(e)), x2 = Signed16(t.At(e + 1));
    const int32_t y1 = Signed16(u.At(e)), y2 = Signed16(u.At(e + 1));
    d.Set(i, y1 == y2 || x1 == x2 ? uint16_t(y1) : Interpolate(y1, y2 - y1, x - x1, x2 - x1));
  }
  return outside ? 1 : 0;
}

// BKCMP: Rs (a value in word 0, or words 0-1, whose constant flag is 0x0200) against L
// ranges (lo, hi) of the table Ts; result bit D + k (bit numbers from the word after L)
// is on when Rs lies in range k. A range with lo > hi wraps around with M1975 on, else
// its bit is off and ERR reports it. A length word up to 255 holds L - 1, a larger one
// names a register holding L (indexed registers included); L outside 1..256 does
// nothing. EN is input bit 0.
uint16_t BlockCompareFunction() {
  if (!Input(0)) return kNotExecuted;
  const bool wide = Wide();
  uint32_t raw, count;
  if (!ValueOperand(0, wide ? 2 : 1, wide, raw)) return kNotExecuted;
  const int table = wide ? 2 : 1;
  if (CheckIndexedRef(table, wide ? 1 : 0)) return Refuse(kNotExecuted);
  if (!LengthOperand(table + 1, 0, 255, count)) return kNotExecuted;
  if (count < 1 || count > kMaxRanges) return 0;
  const Entries ranges = TableOperand(table, 2 * count, wide);
  if (ranges.cell == kNoCell) return kNotExecuted;
  const uint32_t first = OperandWord(table + 2);
  if (first + count > 4096) return Refuse(kNotExecuted);  // past the bit area
  const int64_t rs = SignedValue(raw, wide);
  const bool wrap = GetBit(kM1975);
  bool inverted = false;
  for (uint32_t k = 0; k < count; ++k) {
    const int64_t lo = SignedValue(ranges.Get(2 * k), wide), hi = SignedValue(ranges.Get(2 * k + 1), wide);
    bool in;
    if (lo <= hi) {
      in = lo <= rs && rs <= hi;
    } else if (wrap) {
      in = rs >= lo || rs <= hi;
    } else {
      in = false;
      inverted = true;
    }
    SetBit(first + k, in);
  }
  return inverted ? 1 : 0;
}

}  // namespace simvane
