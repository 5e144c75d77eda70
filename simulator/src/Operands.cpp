/*
 * Turns 16-bit operand words into byte offsets in the register image. DecodeRegRef sorts a word
 * into a region and index by its value, and PlainCell turns those into an offset. V, Z and pointer
 * words go through ResolveIndexed, which reads index registers from the image, so their cell can
 * change between executions. RegAddr resolves for a single word, so a wider indexed access needs
 * CheckIndexedWord with its width first.
 */
#include "Operands.h"

namespace simvane {
namespace {

constexpr int kLastR = 8071;
constexpr int kLastD = 4095;
constexpr unsigned kPointerD = 4080;  // P0 = D4080

struct Resolution {
  bool ok;
  uint16_t region;
  uint16_t index;
};

// Only the low four bits of p count, so PointerSum can pass a whole or shifted operand word.
int16_t PointerValue(unsigned p) { return int16_t(Get16(kRegD0 + 2 * (kPointerD + (p & 15)))); }

// Sum of the pointer registers named by a pointer-indexed word: P(w & 15), plus
// P((w >> 4) & 15) from `twoPointers` on; each must lie in 0..last.
bool PointerSum(uint16_t w, uint16_t twoPointers, int last, int& n) {
  int a = 0;
  // 0x7512 adds P1 (D4081) and P2 (D4082). Each term is bounded here but the sum is not; the
  // caller checks that.
  if (w >= twoPointers) {
    a = PointerValue(w >> 4);
    if (a < 0 || a > last) return false;
  }
  const int b = PointerValue(w);
  if (b < 0 || b > last) return false;
  n = a + b;
  return true;
}

// Resolves an indexed reference word (V, Z or pointer form) for an access of width + 1 words.
Resolution ResolveIndexed(uint16_t w, int width) {
  const int k = width + 1;
  const RegRef ref = DecodeRegRef(w);
  int n;
  if (ref.region == kRegionPointer && w >= 0x7400) {
    if (!PointerSum(w, 0x7500, kLastD, n) || n + k - 1 > kLastD) return {false, 0, 0};
    return {true, kRegionD, uint16_t(n)};
  }
  if (ref.region == kRegionPointer) {
    if (!PointerSum(w, 0x7300, kLastR, n)) return {false, 0, 0};
  } else {
    // The low 14 bits are a plain reference word: 0x8A14 leaves 0x0A14, which is R10, and a V
    // value of -3 then gives R7.
    const uint16_t low14 = w & 0x3FFF;
    const RegRef base = DecodeRegRef(low14);
    if (base.region == kRegionSpecialR)
      n = 3840 + base.index;
    else if (base.region == kRegionR)
      n = base.index;
    else
      n = 5000 + (int(low14) - 0x2800) / 2;
    n += int16_t(Get16(kRegR3840 + 2 * (ref.region == kRegionV ? 4164 - 3840 : 4165 - 3840)));
  }
  // The base may lie in R3840 to R4167 but the result may not. What passes is below 3840 or at
  // least 5000, so the subtraction of 5000 cannot go negative.
  if ((n >= 3840 && n <= 4167) || CheckRNumber(n, width)) return {false, 0, 0};
  if (n < 3840) return {true, kRegionR, uint16_t(n)};
  return {true, kRegionR5000, uint16_t(n - 5000)};
}

uint32_t PlainCell(uint16_t region, uint16_t index, uint16_t w) {
  switch (region) {
    case kRegionR:
      return kRegR0 + 2u * index;
    case kRegionD:
      return kRegD0 + 2u * index;
    case kRegionSpecialR:
      return kRegR3840 + 2u * index;
    case kRegionR5000:
      return kRegR5000 + 2u * index;
    case kRegionT:
      return kRegT0 + 2u * index;
    case kRegionC:
      return kRegC0 + 2u * index;
    case kRegionC32:
      return kRegC200 + 4u * index;
    default:
      break;
  }
  // Word of the bit area, counted in bytes from the start of its group.
  if (w >= 0x0902) return kBitArea + 0x102 + (w - 0x0902);
  if (w >= 0x0885) return kBitArea + 0x085 + (w - 0x0885);
  if (w >= 0x0820) return kBitArea + 0x020 + (w - 0x0820);
  return kBitArea + (w - 0x0800);
}

}  // namespace

// The thresholds descend and the first match wins, so their order matters. Words below 0x0100 also
// come back as kRegionBitWord, which is why callers test for them separately.
RegRef DecodeRegRef(uint16_t w) {
  if (w >= 0xC000) return {kRegionZ, 0};
  if (w >= 0x8000) return {kRegionV, 0};
  if (w >= 0x700A) return {kRegionPointer, 0};
  if (w >= 0x7000) return {kRegionD, uint16_t(kPointerD + (w & 15))};
  if (w >= 0x6000) return {kRegionNone, 0};
  if (w >= 0x4000) return {kRegionD, uint16_t((w - 0x4000) / 2)};
  if (w >= 0x2800) return {kRegionR5000, uint16_t((w - 0x2800) / 2)};
  if (w >= 0x0A00) return {kRegionR, uint16_t((w - 0x0A00) / 2)};
  if (w >= 0x0800) return {kRegionBitWord, uint16_t(w - 0x0800)};
  // Entries are two registers wide, so words step by four: 0x0728 is index 2.
  if (w >= 0x0720) return {kRegionC32, uint16_t((w - 0x0720) / 4)};
  if (w >= 0x0590) return {kRegionC, uint16_t((w - 0x0590) / 2)};
  if (w >= 0x0390) return {kRegionT, uint16_t((w - 0x0390) / 2)};
  if (w >= 0x0100) return {kRegionSpecialR, uint16_t((w - 0x0100) / 2)};
  return {kRegionBitWord, w};  // below 0x0100: a constant, no cell
}

DecodedOperand DecodeOperand(uint16_t w) {
  const RegRef ref = DecodeRegRef(w);
  if (ref.region == kRegionNone || w < 0x0100) return {w, ref.region, ref.index, kNoCell};
  if (ref.region == kRegionV || ref.region == kRegionZ || ref.region == kRegionPointer)
    return {w, ref.region, ref.index, kIndexedCell};
  return {w, ref.region, ref.index, int32_t(PlainCell(ref.region, ref.index, w))};
}

int32_t RegAddr(uint16_t w) {
  RegRef ref = DecodeRegRef(w);
  if (ref.region == kRegionNone || w < 0x0100) {
    SetOperandError();
    return kNoCell;
  }
  uint32_t cell;
  if (ref.region == kRegionV || ref.region == kRegionZ || ref.region == kRegionPointer) {
    const Resolution r = ResolveIndexed(w, 0);
    if (!r.ok) {
      SetOperandError();
      return kNoCell;
    }
    // The resolved region replaces V, Z or pointer, so LastRegion records where the access really
    // lands.
    ref = {r.region, r.index};
    cell = PlainCell(r.region, r.index, w);
  } else {
    cell = PlainCell(ref.region, ref.index, w);
  }
  Set16(kLastRegion, ref.region);
  Set16(kLastRegIndex, ref.index);
  return int32_t(cell);
}

int CheckRNumber(int n, int width) {
  const int k = width + 1;
  if (n < 0 || n > 8072 - k) return 1;
  // A two-word access (k = 2) is refused from 4167 on, because its second word would be 4168.
  if (n >= 4169 - k && n <= 4999) return 1;
  // An access may not straddle these boundaries: two words from 3839 are refused, one word is not.
  for (int boundary : {3840, 3904, 3968})
    if (n >= boundary - (k - 1) && n < boundary) return 1;
  return 0;
}

int CheckIndexedWord(uint16_t w, int width) {
  const RegRef ref = DecodeRegRef(w);
  if (ref.region == kRegionNone || w < 0x0100) return 1;  // no cell at all
  // Relies on the enum placing the plain regions up to kRegionBitWord and the indexed ones above
  // it. The width is not checked for plain words.
  if (ref.region <= kRegionBitWord) return 0;
  return ResolveIndexed(w, width).ok ? 0 : 1;
}

int32_t FRegAddr(uint32_t a) {
  // Halving and doubling drops an odd low bit, so a = 7 gives offset 6. A refusal here sets no
  // error flag.
  const uint32_t cell = kRegF0 + 2 * (a / 2);
  return cell + 2 <= kDisableFlags ? int32_t(cell) : kNoCell;
}

}  // namespace simvane
