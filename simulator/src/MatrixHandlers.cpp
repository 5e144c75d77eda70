// Matrix instructions: a block of L registers seen as one string of 16 x L bits (bit b
// is bit b mod 16 of register b / 16). Word-wise logic (MAND, MOR, MXOR, MXNR, MINV), a
// bit search (MCMP), bit reads and writes under a pointer (MBRD, MBWR), a shift and a
// rotation by one bit (MBSHF, MBROT) and a bit count (MBCNT).

#include <bit>

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr uint32_t kMaxLength = 256;

struct Matrix {
  int32_t cell;
  uint16_t Word(uint32_t k) const { return Get16(uint32_t(cell) + 2 * k); }
  void SetWord(uint32_t k, uint16_t v) const { Set16(uint32_t(cell) + 2 * k, v); }
  bool BitAt(uint32_t b) const { return (Word(b / 16) >> (b % 16)) & 1; }
};

// The length word i: 0..255 hold L - 1 (an immediate L of 1 is possible); a register's L,
// and with `atLeastTwo` every L, must lie in 2..256. False on a refused register;
// `valid` tells whether the length may be used.
bool MatrixLength(int i, bool atLeastTwo, uint32_t& length, bool& valid) {
  if (!LengthOperand(i, 0, 255, length)) return false;
  const bool immediate = OperandWord(i) <= 255;
  valid = length <= kMaxLength && length >= (immediate && !atLeastTwo ? 1u : 2u);
  return true;
}

// The matrix named by word i: index-checked as one register, the whole block inside the
// register image once its length is known.
bool MatrixReference(int i) {
  if (!CheckIndexedRef(i, 0)) return true;
  SetOperandError();
  return false;
}
Matrix MatrixOperand(int i, uint32_t length) { return {BlockCell(i, 1, length)}; }

enum class Logic { And, Or, Xor, Xnr, Not };

// MAND, MOR, MXOR, MXNR (Ma, Mb, Md, L) and MINV (Ms, Md, L): register by register from
// the first. Enable off, a bad length and a refused operand do nothing.
uint16_t WordWise(Logic op) {
  if (!Input(0)) return 0;
  const int sources = op == Logic::Not ? 1 : 2;
  for (int i = 0; i <= sources; ++i)
    if (!MatrixReference(i)) return 0;
  uint32_t length;
  bool valid;
  if (!MatrixLength(sources + 1, false, length, valid) || !valid) return 0;
  const Matrix a = MatrixOperand(0, length), b = MatrixOperand(1, length);
  const Matrix d = op == Logic::Not ? b : MatrixOperand(2, length);
  if (a.cell == kNoCell || b.cell == kNoCell || d.cell == kNoCell) return 0;
  for (uint32_t k = 0; k < length; ++k) {
    const uint16_t x = a.Word(k), y = b.Word(k);
    uint16_t r;
    switch (op) {
      case Logic::And:
        r = x & y;
        break;
      case Logic::Or:
        r = x | y;
        break;
      case Logic::Xor:
        r = x ^ y;
        break;
      case Logic::Xnr:
        r = uint16_t(~(x ^ y));
        break;
      default:
        r = uint16_t(~x);
        break;
    }
    d.SetWord(k, r);
  }
  return 0;
}

// MBRD (Ms, L, Pr: EN bit 2) and MBWR (Md, L, Pr: EN bit 3, INB bit 2): INC is input bit 1
// and CLR bit 0, which also works with EN off.
uint16_t PointerBit(bool write) {
  const int32_t pointer = OperandCell(2, 1);
  if (pointer == kNoCell) return kNotExecuted;
  if (!Input(write ? 3 : 2)) {
    if (!Input(0)) return kNotExecuted;
    Set16(uint32_t(pointer), 0);
    return 0;
  }
  if (!MatrixReference(0)) return kNotExecuted;
  uint32_t length;
  bool valid;
  if (!MatrixLength(1, write, length, valid)) return kNotExecuted;
  if (!valid) return write ? 2 : 0;
  const Matrix m = MatrixOperand(0, length);
  if (m.cell == kNoCell) return kNotExecuted;
  if (Input(0)) Set16(uint32_t(pointer), 0);
  const uint32_t last = 16 * length - 1, b = Get16(uint32_t(pointer));
  if (b > last) return write ? 2 : 4;
  uint16_t out = 0;
  if (write) {
    const uint16_t bit = uint16_t(1u << (b % 16)), w = m.Word(b / 16);
    m.SetWord(b / 16, Input(2) ? w | bit : uint16_t(w & ~bit));
  } else {
    out = m.BitAt(b);
  }
  if (Input(1)) Set16(uint32_t(pointer), uint16_t(b + 1));
  const bool end = Get16(uint32_t(pointer)) > last;
  return write ? uint16_t(end) : uint16_t(out + 2 * end);
}

// MBSHF and MBROT (Ms, Md, L): the whole string moves by one bit towards higher bit
// numbers (L/R, input bit 0, on) or lower ones; the bit that leaves is OTB, and the bit
// that enters is `in`, or OTB itself for a rotation. Each register of Ms is read before
// the same register of Md is written.
uint16_t MoveByOneBit(unsigned enableBit, bool rotate) {
  if (!Input(enableBit)) return kNotExecuted;
  if (!MatrixReference(0) || !MatrixReference(1)) return kNotExecuted;
  uint32_t length;
  bool valid;
  if (!MatrixLength(2, false, length, valid)) return kNotExecuted;
  if (!valid) return 0;
  const Matrix s = MatrixOperand(0, length), d = MatrixOperand(1, length);
  if (s.cell == kNoCell || d.cell == kNoCell) return kNotExecuted;
  const bool up = Input(0);
  const uint16_t out = up ? s.Word(length - 1) >> 15 : s.Word(0) & 1;
  uint16_t carry = rotate ? out : uint16_t(Input(1));
  if (up) {
    for (uint32_t k = 0; k < length; ++k) {
      const uint16_t w = s.Word(k);
      d.SetWord(k, uint16_t(w << 1 | carry));
      carry = w >> 15;
    }
  } else {
    for (uint32_t k = length; k-- > 0;) {
      const uint16_t w = s.Word(k);
      d.SetWord(k, uint16_t(carry << 15 | w >> 1));
      carry = w & 1;
    }
  }
  return out;
}

}  // namespace

uint16_t MatrixAndFunction() { return WordWise(Logic::And); }
uint16_t MatrixOrFunction() { return WordWise(Logic::Or); }
uint16_t MatrixXorFunction() { return WordWise(Logic::Xor); }
uint16_t MatrixXnrFunction() { return WordWise(Logic::Xnr); }
uint16_t MatrixInvertFunction() { return WordWise(Logic::Not); }
uint16_t MatrixBitReadFunction() { return PointerBit(false); }
uint16_t MatrixBitWriteFunction() { return PointerBit(true); }
uint16_t MatrixShiftFunction() { return MoveByOneBit(2, false); }
uint16_t MatrixRotateFunction() { return MoveByOneBit(1, true); }

// MCMP (Ma, Mb, L, Pr): the first bit at which Ma and Mb agree (D/S, input bit 0, off) or
// differ, after the pointer unless FHD (bit 1) is on or the pointer stands on the last
// bit; outputs FND, END, ERR. EN is input bit 2.
uint16_t MatrixCompareFunction() {
  const int32_t pointer = OperandCell(3, 1);
  if (pointer == kNoCell || !Input(2)) return kNotExecuted;
  if (!MatrixReference(0) || !MatrixReference(1)) return kNotExecuted;
  uint32_t length;
  bool valid;
  if (!MatrixLength(2, true, length, valid)) return kNotExecuted;
  const uint32_t last = 16 * length - 1, p = Get16(uint32_t(pointer));
  if (!valid || p > last) return 4;
  const Matrix a = MatrixOperand(0, length), b = MatrixOperand(1, length);
  if (a.cell == kNoCell || b.cell == kNoCell) return kNotExecuted;
  const bool difference = Input(0);
  for (uint32_t i = Input(1) || p == last ? 0 : p + 1; i <= last; ++i) {
    if ((a.BitAt(i) != b.BitAt(i)) == difference) {
      Set16(uint32_t(pointer), uint16_t(i));
      return i == last ? 3 : 1;
    }
  }
  Set16(uint32_t(pointer), uint16_t(last));
  return 2;
}

// MBCNT (Ms, L, D): D := the number of bits of Ms equal to 1/0 (input bit 0); D=0 when
// none. EN is input bit 1.
uint16_t MatrixCountFunction() {
  if (!Input(1)) return kNotExecuted;
  if (!MatrixReference(0)) return kNotExecuted;
  uint32_t length;
  bool valid;
  if (!MatrixLength(1, false, length, valid)) return kNotExecuted;
  if (!valid) return 0;
  const Matrix m = MatrixOperand(0, length);
  const int32_t d = m.cell == kNoCell ? kNoCell : OperandCell(2, 1);
  if (d == kNoCell) return kNotExecuted;
  uint32_t ones = 0;
  for (uint32_t k = 0; k < length; ++k) ones += uint32_t(std::popcount(m.Word(k)));
  const uint32_t count = Input(0) ? ones : 16 * length - ones;
  Set16(uint32_t(d), uint16_t(count));
  return count == 0 ? 1 : 0;
}

}  // namespace simvane
