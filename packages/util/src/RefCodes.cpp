// DRef, RRef, DocRef, RegRef and link modes: table-driven decoders, switch encoders.
#include "tvutil/RefCodes.h"

#include <cstddef>
#include <iterator>

#include "tvutil/OperandRef.h"

namespace {

// A run of words [first, last] decoding to type with
// number = (ref - first) * mul / div + add.
struct DecodeRow {
  uint16_t first, last;
  unsigned char type;
  // mul spreads one code over several numbers, div folds several codes into one number: RRef 2049
  // gives 1 * 8 / 1 = 8, and 914 gives 2 * 1 / 2 = 1.
  uint16_t mul, div;
  uint32_t add;
};

// clang-format off
constexpr DecodeRow kDRefRows[] = {
  {0,    255,  otX,     1, 1, 0},
  {256,  511,  otY,     1, 1, 0},
  {512,  767,  otTC,    1, 1, 0},
  {768,  1023, otCC,    1, 1, 0},
  {1024, 1063, otTR,    1, 1, 0},
  {1064, 2063, otS,     1, 1, 0},
  {2064, 4065, otM,     1, 1, 0},
  {4066, 4091, otSO,    1, 1, 0},
  {4092, 4094, otFO,    1, 1, 0},
  {4095, 4095, otNoBit, 0, 1, 0},
};

// Codes here count bytes, so a two-byte element spans two codes and both decode to it: 2580 and
// 2581 are both number 10 of otR. No row reaches 0x8000, which RRefToType handles before using
// this table.
constexpr DecodeRow kRRefRows[] = {
  {0,     255,   otConst,  1, 1, 0},
  {256,   911,   otR3840,  1, 2, 3840},
  {912,   1423,  otTV,     1, 2, 0},
  {1424,  1823,  otCV,     1, 2, 0},
  {1824,  2047,  otC32,    1, 4, 200},
  {2048,  2079,  otWX,     8, 1, 0},
  {2080,  2111,  otWY,     8, 1, 0},
  {2112,  2143,  otTV,     8, 1, 0},   // T, eight contacts per byte
  {2144,  2175,  otCV,     8, 1, 0},   // C, eight contacts per byte
  // 2176-2180: the TR bytes, refused
  {2181,  2305,  otWS,     8, 1, 0},
  {2306,  2559,  otWM,     8, 1, 0},
  {2560,  10239, otR,      1, 2, 0},
  {10240, 16383, otR5000,  1, 2, 5000},
  {16384, 24575, otD,      1, 2, 0},
};

// Codes in the gaps, such as 1024-1063, match no row and are refused by Decode.
constexpr DecodeRow kDocRefRows[] = {
  {0,     255,   otX,  1, 1, 0},
  {256,   511,   otY,  1, 1, 0},
  {512,   767,   otTC, 1, 1, 0},
  {768,   1023,  otCC, 1, 1, 0},
  {1064,  2063,  otS,  1, 1, 0},
  {2064,  4065,  otM,  1, 1, 0},
  {8192,  8447,  otWX, 1, 1, 0},
  {8448,  8703,  otWY, 1, 1, 0},
  {9256,  10271, otWS, 1, 1, 0},
  {10272, 12273, otWM, 1, 1, 0},
  {12288, 16383, otD,  1, 1, 0},
  {16384, 24455, otR,  1, 1, 0},
};

// The otD numbers lie in two runs: 12168-15239 holds 0-3071, and 15808-16831 continues from 3072
// through add. TypeToRegRef must split at the same number.
constexpr DecodeRow kRegRefRows[] = {
  {0,     255,   otX,   1, 1, 0},
  {256,   511,   otY,   1, 1, 0},
  {512,   767,   otTC,  1, 1, 0},
  {768,   1063,  otCC,  1, 1, 0},
  {1064,  2063,  otS,   1, 1, 0},
  {2064,  4095,  otM,   1, 1, 0},
  {4096,  12167, otR,   1, 1, 0},
  {12168, 15239, otD,   1, 1, 0},
  {15240, 15495, otTV,  1, 1, 0},
  {15496, 15695, otCV,  1, 1, 0},
  {15696, 15807, otC32, 1, 2, 200},   // two words per 32-bit counter
  {15808, 16831, otD,   1, 1, 3072},
  {16832, 25023, otF,   1, 1, 0},
};

// Link modes 0-13 in order.
constexpr unsigned char kLinkModeTypes[] = {
  otX, otY, otM, otS, otTC, otCC, otWX, otWY, otWM, otWS, otTV, otCV, otR, otD,
};
// clang-format on

template <size_t N>
consteval bool RowsAscendAndDisjoint(const DecodeRow (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (rows[i].first > rows[i].last) return false;
    // Bounds are inclusive, so a first equal to the previous last would already overlap; gaps
    // between rows are allowed.
    if (i > 0 && rows[i].first <= rows[i - 1].last) return false;
  }
  return true;
}
static_assert(RowsAscendAndDisjoint(kDRefRows) && RowsAscendAndDisjoint(kRRefRows) &&
              RowsAscendAndDisjoint(kDocRefRows) && RowsAscendAndDisjoint(kRegRefRows));

// Finds the one row holding ref, since the static_assert keeps rows disjoint, and writes type and
// number only after CheckTypeRange accepts them.
template <size_t N>
bool Decode(const DecodeRow (&rows)[N], unsigned short ref, unsigned char& type, uint32_t& number) {
  for (const DecodeRow& r : rows) {
    if (ref < r.first || ref > r.last) continue;
    unsigned char t = r.type;
    // The division rounds down, so a code inside an element gives that element: RRef 1830 gives 6
    // * 1 / 4 + 200 = 201.
    uint32_t n = uint32_t(ref - r.first) * r.mul / r.div + r.add;
    if (!CheckTypeRange(t, n)) return false;
    type = t;
    number = n;
    return true;
  }
  return false;
}

using Encoder = bool (*)(unsigned char, uint32_t, unsigned short&);
using Decoder = bool (*)(unsigned short, unsigned char&, uint32_t&);

// The && keeps the encoder from seeing an unset type and number when the text does not parse.
bool TextToRef(Encoder encode, const char* text, unsigned short& ref) {
  unsigned char type;
  uint32_t number;
  return StrToType(text, type, number) && encode(type, number, ref);
}

bool RefToText(Decoder decode, char* out, unsigned short ref) {
  unsigned char type;
  uint32_t number;
  return decode(ref, type, number) && TypeToStr(out, type, number);
}

// Keeps the low 16 bits and returns true so that an encoder case can store and succeed in one
// return.
bool Put(unsigned short& ref, uint32_t value) {
  ref = (unsigned short)value;
  return true;
}

}  // namespace

// Adds each area's base without checking n, which must already lie in the type's range: the areas
// adjoin, so 255 is the last otX code and 256 the first of otY.
bool TypeToDRef(unsigned char type, uint32_t n, unsigned short& ref) {
  switch (type) {
    case otX:
      return Put(ref, n);
    case otY:
      return Put(ref, n + 256);
    // Both types get the same code, and the decoding row for it names otTC.
    case otTC:
    case otTV:
      return Put(ref, n + 512);
    case otCC:
    case otCV:
    case otC32:
      return Put(ref, n + 768);
    case otS:
      return Put(ref, n + 1064);
    case otM:
    case otM2:
      return Put(ref, n + 2064);
    default:
      return false;
  }
}

bool DRefToType(unsigned short ref, unsigned char& type, uint32_t& number) {
  return Decode(kDRefRows, ref, type, number);
}

bool StrToDRef(const char* text, unsigned short& ref) { return TextToRef(TypeToDRef, text, ref); }
bool DRefToStr(char* out, unsigned short ref) { return RefToText(DRefToType, out, ref); }

// Produces byte codes, the inverse scaling of kRRefRows: otR takes two per number, so 10 gives
// 2560 + 20 = 2580.
bool TypeToRRef(unsigned char type, uint32_t n, unsigned short& ref) {
  switch (type) {
    case otTC:
    case otTV:
      return Put(ref, 912 + 2 * n);
    case otCC:
    case otCV:
      return Put(ref, 1424 + 2 * n);
    case otC32:
      // Numbering starts at 200 and each number takes four codes: 201 gives 1824 + 4 = 1828.
      return Put(ref, 1824 + 4 * (n - 200));
    case otWX:
      // Eight bits share a byte code: 16 to 23 all give 2050, which decodes as 16.
      return Put(ref, 2048 + n / 8);
    case otWY:
      return Put(ref, 2080 + n / 8);
    case otWS:
      return Put(ref, 2181 + n / 8);
    case otWM:
      return Put(ref, 2306 + n / 8);
    case otR:
      return Put(ref, 2560 + 2 * n);
    case otR3840:
    case otR3904:
    case otR3968:
      return Put(ref, 256 + 2 * (n - 3840));
    case otR5000:
      return Put(ref, 10240 + 2 * (n - 5000));
    case otD:
      return Put(ref, 16384 + 2 * n);
    default:
      return false;
  }
}

bool RRefToType(unsigned short ref, unsigned char& type, uint32_t& number) {
  // Bit 15 sets these codes apart from the table's; bit 14 picks the type and the low 14 bits are
  // the number, so 0xC002 is otRV with 2 and 0x8002 is otRZ with 2.
  if (ref & 0x8000) {
    unsigned char t = (ref & 0x4000) ? otRV : otRZ;
    uint32_t n = ref & 0x3FFF;
    if (!CheckTypeRange(t, n)) return false;
    type = t;
    number = n;
    return true;
  }
  return Decode(kRRefRows, ref, type, number);
}

bool StrToRRef(const char* text, unsigned short& ref) { return TextToRef(TypeToRRef, text, ref); }
bool RRefToStr(char* out, unsigned short ref) { return RefToText(RRefToType, out, ref); }

// The document refs keep the bit refs' codes and add the word areas after them.
bool TypeToDocRef(unsigned char type, uint32_t n, unsigned short& ref) {
  switch (type) {
    case otWX:
      return Put(ref, n + 8192);
    case otWY:
      return Put(ref, n + 8448);
    case otWS:
      return Put(ref, n + 9256);
    case otWM:
      return Put(ref, n + 10272);
    case otD:
      return Put(ref, n + 12288);
    default:
      // One base serves all types IsRType accepts, so number 5000 gives 21384; the rest falls
      // through to the bit codes.
      if (IsRType(type)) return Put(ref, n + 16384);
      return TypeToDRef(type, n, ref);
  }
}

bool DocRefToType(unsigned short ref, unsigned char& type, uint32_t& number) {
  return Decode(kDocRefRows, ref, type, number);
}

bool StrToDocRef(const char* text, unsigned short& ref) { return TextToRef(TypeToDocRef, text, ref); }
bool DocRefToStr(char* out, unsigned short ref) { return RefToText(DocRefToType, out, ref); }

// Bit, word and double-word types of one area share a code, so the width is lost: otWX 16 gives
// 16, which kRegRefRows lists under otX.
bool TypeToRegRef(unsigned char type, uint32_t n, unsigned short& ref) {
  switch (type) {
    case otX:
    case otWX:
    case otDWX:
      return Put(ref, n);
    case otY:
    case otWY:
    case otDWY:
      return Put(ref, n + 256);
    case otM:
    case otM2:
    case otWM:
    case otDWM:
      return Put(ref, n + 2064);
    case otS:
    case otWS:
    case otDWS:
      return Put(ref, n + 1064);
    case otTC:
    case otTW:
      return Put(ref, n + 512);
    case otCC:
    case otCW:
      return Put(ref, n + 768);
    case otTV:
      return Put(ref, n + 15240);
    case otCV:
      return Put(ref, n + 15496);
    case otDR:
      return Put(ref, n + 4096);
    case otD:
    case otDD:
      // 3071 gives 15239, the end of the first run; 3072 gives 15808, the start of the second.
      return Put(ref, n < 3072 ? n + 12168 : n + 12736);
    case otF:
    case otDF:
      return Put(ref, n + 16832);
    case otC32:
      return Put(ref, 15696 + 2 * (n - 200));
    default:
      if (IsRType(type)) return Put(ref, n + 4096);
      return false;
  }
}

bool RegRefToType(unsigned short ref, unsigned char& type, uint32_t& number) {
  return Decode(kRegRefRows, ref, type, number);
}

unsigned char TypeToLinkMode(unsigned char type) {
  // Grouped types are matched first because kLinkModeTypes lists only otM and otR for them.
  if (IsMType(type)) return 2;
  if (IsRType(type)) return 12;
  for (unsigned char mode = 0; mode < std::size(kLinkModeTypes); ++mode)
    if (kLinkModeTypes[mode] == type) return mode;
  return kNoLinkMode;
}

unsigned char LinkModeToType(unsigned char mode) {
  // A mode past 13 yields kNoLinkMode, so callers must test for it before using the result as a
  // type.
  return mode < std::size(kLinkModeTypes) ? kLinkModeTypes[mode] : kNoLinkMode;
}
