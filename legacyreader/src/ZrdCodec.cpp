/*
 * Undoes the table-driven scrambling of a program image and computes the two bytes that confirm
 * the result. ReadZrd calls DescrambleCode first, then RestoreField for a field that isn't all
 * zero, then CheckBytes; the order matters because a later step may read bytes that an earlier one
 * changed. Nothing is kept between calls, and the table must hold only 1-6, since its values serve
 * as divisors and field positions.
 */
#include "ZrdCodec.h"

#include <cassert>
#include <utility>

namespace wrenutil {

namespace {

// Table indices derived from a key: k mod 6 and (256 - k) mod 6.
int KeyIndex(int k) { return k % kTableSide; }
// For k = 10 this gives 246 mod 6 = 0; a restoration key of 256 also gives 0, so the result never
// goes negative.
int NegKeyIndex(int k) { return (256 - k) % kTableSide; }
int LowNibble6(int v) { return (v & 0x0F) % kTableSide; }
int HighNibble6(int v) { return ((v >> 4) & 0x0F) % kTableSide; }

bool InImage(int offset) { return offset >= 0 && offset < kImageSize; }

// The restoration key: k, or k + 1 (not wrapped to 8 bits) for the variant files.
int RestoreKey(const ZrdParams& p) { return p.key + (p.variant ? 1 : 0); }

}  // namespace

void DescrambleCode(uint8_t* image, const ZrdTable& table, const ZrdParams& p) {
  assert(p.start >= 0);
  const int complementEvery = table.At(NegKeyIndex(p.key), KeyIndex(p.key));  // P
  const int keepOrderEvery = table.At(KeyIndex(p.key), NegKeyIndex(p.key));   // Q
  int emptyWords = 0;
  for (int i = p.start; i < p.end && i + 1 < kImageSize; i += 2) {
    uint8_t& hi = image[i];
    uint8_t& lo = image[i + 1];
    if (hi == 0xFF && lo == 0xFF) {
      // Other words in between don't reset the count, so the two 0xFFFF words needn't be adjacent.
      if (++emptyWords == 2) break;
      continue;
    }
    if (hi == 0 && lo == 0) continue;
    const int w = (i - p.base) / 2;  // truncates toward zero below the base
    // With base 0x100, i = 0x106 gives w = 3; for P = 3 and Q = 2 the word 12 34 is complemented
    // to ED CB, then swapped to CB ED.
    if (w % complementEvery == 0) {
      hi = uint8_t(~hi);
      lo = uint8_t(~lo);
    }
    if (w % keepOrderEvery != 0) std::swap(hi, lo);
  }
}

std::array<int, kFieldSize> RestoreReadOffsets(const ZrdTable& table, const ZrdParams& p) {
  const int row = KeyIndex(RestoreKey(p));
  std::array<int, kFieldSize> offsets{};
  int s = 0;
  for (int j = 0; j < kFieldSize; ++j) {
    // The steps add up: table values 2, 1, 3 from START 0x200 give 0x202, 0x203, 0x206.
    s += int8_t(table.At(row, j));
    offsets[size_t(j)] = p.start + s;
  }
  return offsets;
}

bool RestoreField(uint8_t* image, int field, const ZrdTable& table, const ZrdParams& p) {
  const std::array<int, kFieldSize> offsets = RestoreReadOffsets(table, p);
  for (int offset : offsets)
    if (!InImage(offset)) return false;
  uint8_t r[kFieldSize];
  for (int j = 0; j < kFieldSize; ++j) {
    int x = int8_t(image[offsets[size_t(j)]]);
    if (x < 0) x = -x;
    // With x = 0x10 a byte 0xF0 sums to 0x100, 0 in a byte, so it stays 0xF0 instead of becoming
    // 0xE0.
    const bool keep = p.restoreKeepsZeroSum && uint8_t(image[field + j] + x) == 0;
    r[j] = keep ? image[field + j] : uint8_t(image[field + j] - x);
  }
  const int col = NegKeyIndex(RestoreKey(p));
  // The swaps run from the last row to the first; another order would give another permutation.
  for (int i = kTableSide - 1; i >= 0; --i) {
    const int e = table.At(i, col) - 1;
    if (e != 0) std::swap(r[0], r[e]);
  }
  for (int j = 0; j < kFieldSize; ++j) image[field + j] = r[j];
  return true;
}

std::optional<std::array<uint8_t, 2>> CheckBytes(const uint8_t* image, const ZrdTable& table,
                                                 const ZrdParams& p) {
  // s1 over block A: even positions 0..126, or odd positions 33..123.
  uint8_t s1 = 0;
  for (int i = p.variant ? 0 : 33; i <= (p.variant ? 126 : 123); i += 2) s1 += image[kImgBlockA + i];

  const int lo = LowNibble6(s1), hi = HighNibble6(s1);
  const int f = p.variant ? table.At(lo, hi) : table.At(hi, lo);
  // s2 over the code from START: odd j in f..127-f, or even j in f+2..63-f.
  const int first = p.variant ? f : f + 2;
  // For f = 3 the sum takes odd j 3..123 with the variant, else even j 6..60.
  const int last = p.variant ? 127 - f : 63 - f;
  const int parity = p.variant ? 1 : 0;
  uint8_t s2 = 0;
  for (int j = first; j <= last; ++j) {
    if ((j & 1) != parity) continue;
    if (!InImage(p.start + j)) return std::nullopt;
    s2 += image[p.start + j];
  }

  const int c = p.variant ? LowNibble6(s1) : HighNibble6(s1);
  const int e = p.variant ? LowNibble6(s2) : HighNibble6(s2);
  const int u = table.At(c, e), v = table.At(e, c);
  return std::array<uint8_t, 2>{uint8_t(s1 + s2), uint8_t(u + v + u * v)};
}

}  // namespace wrenutil
